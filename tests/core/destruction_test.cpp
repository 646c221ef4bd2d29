// Destruction at the end of the frame, with many objects going at once: the hooks run in the order
// the destruction was asked for (each subtree children first), what stays keeps its order among
// its siblings and in its scene, and the scene's bookkeeping stays true after gaps are closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

std::vector<std::string>* gCalls = nullptr;

struct Mortal : Component {
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) {
    if (gCalls) gCalls->push_back(gameObject().Name() + "." + hook);
  }
};

GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
  GameObject& o = GameObject::Create(name);
  if (parent) o.transform().SetParent(&parent->transform(), false);
  o.AddComponent<Mortal>();
  return o;
}

// The hooks the destruction of o runs: its children's first, depth first, then its own.
void ExpectedHooks(GameObject& o, std::vector<std::string>& out) {
  for (Transform* c : o.transform().Children()) ExpectedHooks(c->gameObject(), out);
  out.push_back(o.Name() + ".OnDisable");
  out.push_back(o.Name() + ".OnDestroy");
}

std::vector<std::string> Names(const std::vector<Transform*>& ts) {
  std::vector<std::string> out;
  for (Transform* t : ts) out.push_back(t->gameObject().Name());
  return out;
}

std::vector<std::string> SceneOrder(const Scene& s) {
  std::vector<std::string> out;
  for (auto& o : s.Objects()) out.push_back(o->Name());
  return out;
}

class Destruction : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  hwtest::TestEngine e;
};

}  // namespace

TEST_F(Destruction, ManyObjectsGoingInOneFrameRunTheirHooksInRequestOrderAndTheRestKeepsItsOrder) {
  GameObject& group = Make("Group");
  std::vector<GameObject*> children, roots;
  for (int i = 0; i < 40; ++i) children.push_back(&Make("C" + std::to_string(i), &group));
  Make("G", children[6]);  // a grandchild goes with its parent
  for (int i = 0; i < 40; ++i) roots.push_back(&Make("R" + std::to_string(i)));
  e.Frames(1);

  // Every even child backwards, then every root but the last two; and a child asked for before
  // its parent (the parent's other children and the parent follow it).
  GameObject& nest = Make("Nest");
  GameObject& early = Make("Early", &nest);
  Make("Late", &nest);
  std::vector<GameObject*> order;
  for (int i = 38; i >= 0; i -= 2) order.push_back(children[static_cast<size_t>(i)]);
  for (int i = 0; i < 38; ++i) order.push_back(roots[static_cast<size_t>(i)]);
  order.push_back(&early);
  order.push_back(&nest);
  std::vector<std::string> expected;
  for (GameObject* o : order) {
    if (o == &nest) {
      expected.push_back("Late.OnDisable");
      expected.push_back("Late.OnDestroy");
      expected.push_back("Nest.OnDisable");
      expected.push_back("Nest.OnDestroy");
      continue;
    }
    ExpectedHooks(*o, expected);
  }
  calls.clear();
  for (GameObject* o : order) Destroy(o);
  e.Frames(1);
  EXPECT_EQ(calls, expected);

  std::vector<std::string> siblings, scene;
  scene.push_back("Group");
  for (int i = 1; i < 40; i += 2) siblings.push_back("C" + std::to_string(i));
  for (const std::string& s : siblings) scene.push_back(s);
  scene.push_back("R38");
  scene.push_back("R39");
  EXPECT_EQ(Names(group.transform().Children()), siblings);
  EXPECT_EQ(SceneOrder(e->scenes().Active()), scene);
  EXPECT_EQ(e->scenes().Active().Objects().size(), scene.size());
  EXPECT_EQ(e->LiveComponents().size(), scene.size());

  // After the gaps are closed, new objects come last, and objects found by path, tag and slot
  // are the right ones: one of them leaves for the persistent scene and the rest stay.
  Make("New");
  scene.push_back("New");
  EXPECT_EQ(SceneOrder(e->scenes().Active()), scene);
  EXPECT_EQ(e->scenes().Active().Find("Group/C39"), children[39]);
  roots[39]->SetTag("Last");
  EXPECT_EQ(GameObject::FindWithTag("Last"), roots[39]);
  DontDestroyOnLoad(*roots[38]);
  EXPECT_EQ(&roots[38]->scene(), &e->scenes().Persistent());
  scene.erase(std::find(scene.begin(), scene.end(), "R38"));
  EXPECT_EQ(SceneOrder(e->scenes().Active()), scene);
  e.Frames(1);
  calls.clear();
  e.LoadSceneText(R"({"objects": []})");
  EXPECT_EQ(calls.size(), 2 * (scene.size()));
  ASSERT_EQ(SceneOrder(e->scenes().Persistent()), std::vector<std::string>{"R38"});
}
