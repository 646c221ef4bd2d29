// A DrawInterpolation keeps the list of meshes under it between steps and gathers it again only
// when the hierarchy under it changes. Every case here changes the hierarchy one way, runs a
// frame, and checks that exactly the meshes a fresh walk finds were recorded in the last step,
// at their simulated poses, and that a mesh that left (or is going) was not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/draw_interpolation.h"
#include "engine/render/mesh_renderer.h"
#include "media_fixture.h"

namespace engine::test {
namespace {

class DrawPosesTest : public MediaFixture {
 public:
  void SetUp() override {
    StartEngine(180, 320, false);
    Load(R"({"objects": [
      {"name": "Body", "components": [{"type": "DrawInterpolation"}, {"type": "MeshRenderer"}],
       "children": [
         {"name": "Arm", "position": [1, 0, 0], "components": [{"type": "MeshRenderer"}],
          "children": [{"name": "Hand", "position": [1, 0, 0], "components": [{"type": "MeshRenderer"}]}]},
         {"name": "Leg", "position": [0, -1, 0], "components": [{"type": "MeshRenderer"}]},
         {"name": "Bare", "position": [0, 1, 0]}
       ]},
      {"name": "Elsewhere", "position": [5, 0, 0], "components": [{"type": "MeshRenderer"}],
       "children": [{"name": "Under", "position": [0, 1, 0], "components": [{"type": "MeshRenderer"}]}]}
    ]})");
    Step();
  }
  GameObject& Get(const std::string& path) {
    GameObject* o = engine->scenes().Active().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // A frame of steps, the body moved a little first so that every mesh under it has moved.
  void Step() {
    GameObject& body = Get("Body");
    body.transform().SetLocalPosition(body.transform().LocalPosition() + Vector3{0, 0, 0.05f});
    engine->RunFrame(1.0 / 60);
  }
  // Every mesh of the scene was recorded in the last step exactly when a walk under the body
  // finds it now, and then at its pose.
  void ExpectRecordedAsWalked(const std::string& what) {
    SCOPED_TRACE(what);
    const std::int64_t last = engine->Subsystem<DrawPoses>().LastStep();
    const std::vector<MeshRenderer*> walked = Get("Body").GetComponentsInChildren<MeshRenderer>();
    int seen = 0;
    for (Component* c : engine->LiveComponents()) {
      auto* r = dynamic_cast<MeshRenderer*>(c);
      if (!r) continue;
      ++seen;
      const bool under = std::find(walked.begin(), walked.end(), r) != walked.end();
      const StepPoses& p = r->DrawPoseRecord();
      EXPECT_EQ(p.step == last, under) << r->gameObject().Path();
      if (!under) continue;
      EXPECT_EQ(p.curPos, r->transform().Position()) << r->gameObject().Path();
      EXPECT_EQ(p.curRot, r->transform().Rotation()) << r->gameObject().Path();
    }
    EXPECT_GE(seen, 3);
  }
};

TEST_F(DrawPosesTest, TheMeshesRecordedFollowEveryChangeOfTheHierarchyUnderTheBody) {
  ExpectRecordedAsWalked("as loaded");
  struct Change {
    const char* name;
    void (*apply)(DrawPosesTest&);
  };
  const Change changes[] = {
      {"nothing but a move", [](DrawPosesTest&) {}},
      {"a mesh added to an object under it", [](DrawPosesTest& t) { t.Get("Body/Bare").AddComponent<MeshRenderer>(); }},
      {"a new object with a mesh hung under it",
       [](DrawPosesTest& t) {
         GameObject& o = GameObject::Create("New");
         o.AddComponent<MeshRenderer>();
         o.transform().SetParent(&t.Get("Body/Leg").transform(), false);
       }},
      {"an object with its child brought in from elsewhere",
       [](DrawPosesTest& t) { t.Get("Elsewhere").transform().SetParent(&t.Get("Body/Arm/Hand").transform()); }},
      {"a branch moved out to the root", [](DrawPosesTest& t) { t.Get("Body/Arm").transform().SetParent(nullptr); }},
      {"a branch switched off", [](DrawPosesTest& t) { t.Get("Arm/Hand").SetActive(false); }},
      {"a branch moved back under it while off",
       [](DrawPosesTest& t) { t.Get("Arm").transform().SetParent(&t.Get("Body").transform()); }},
      {"the branch switched on again", [](DrawPosesTest& t) { t.Get("Body/Arm/Hand").SetActive(true); }},
      {"a mesh destroyed", [](DrawPosesTest& t) { Destroy(t.Get("Body/Leg").GetComponent<MeshRenderer>()); }},
      {"an object with meshes under it destroyed", [](DrawPosesTest& t) { Destroy(&t.Get("Body/Arm/Hand")); }},
      {"a branch taken out and hung back, now the last child",
       [](DrawPosesTest& t) {
         GameObject& leg = t.Get("Body/Leg");
         leg.transform().SetParent(nullptr);
         leg.transform().SetParent(&t.Get("Body").transform());
       }},
  };
  for (const Change& ch : changes) {
    ch.apply(*this);
    Step();
    ExpectRecordedAsWalked(ch.name);
    Step();
    ExpectRecordedAsWalked(std::string(ch.name) + ", a frame later");
  }
}

TEST_F(DrawPosesTest, ADrawInterpolationSwitchedOffAndOnAgainGathersItsMeshesAfresh) {
  auto* d = Get("Body").GetComponent<DrawInterpolation>();
  d->SetEnabled(false);
  Step();
  // Changed while nobody records: a version seen before the pause must not stand for it.
  Get("Body/Bare").AddComponent<MeshRenderer>();
  Get("Body/Leg").transform().SetParent(nullptr);
  d->SetEnabled(true);
  Step();
  ExpectRecordedAsWalked("after the pause");
}

}  // namespace
}  // namespace engine::test
