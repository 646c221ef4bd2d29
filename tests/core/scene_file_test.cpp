/*
 * Loads scenes from JSON text and temporary files, then checks the live objects or the error text
 * that comes out. Component types are registered by name first, because the loader finds types,
 * fields and methods through what their Describe functions list. Emitter holds the fields and
 * events a scene fills in, and Target records the calls those events make, so a test loads,
 * invokes an event and reads Target's counters. Templates are written to the asset directory
 * before the scene that names them is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// The receiving end of the wired events: its methods leave a count or the last value behind, which
// shows both that a listener ran and what it was handed.
struct Target : Component {
  int hits = 0;
  float lastFloat = 0;
  Vector3 lastVector{};
  void Hit() { ++hits; }
  void TakeFloat(float f) { lastFloat = f; }
  void TakeVector(const Vector3& v) { lastVector = v; }
  // These strings are the names a scene file uses under "method". A method left out here cannot be
  // wired, as the "Fly" case among the bad files shows.
  static void Describe(ComponentType<Target>& t) {
    t.Method("Hit", &Target::Hit);
    t.Method("TakeFloat", &Target::TakeFloat);
    t.Method("TakeVector", &Target::TakeVector);
  }
};

// The sending end. A field that the file leaves out keeps the initial value given here, so speed
// stays 2.5 in a scene that does not mention it.
struct Emitter : Component {
  float speed = 2.5f;
  int count = 3;
  bool flag = false;
  std::string label = "none";
  Vector3 offset{1, 2, 3};
  Quaternion turn{};
  Color tint{};
  LayerMask mask{};
  std::vector<float> values;
  Ref<GameObject> other;
  Ref<Target> target;
  Ref<GameObject> prefab;
  SceneEvent<> onFire;
  SceneEvent<Vector3> onMove;
  static void Describe(ComponentType<Emitter>& t) {
    // The string is the JSON key and the member pointer is where the value goes. References and
    // events are listed like plain values, though they can be resolved only once the objects they
    // name exist.
    t.Field("speed", &Emitter::speed)
        .Field("count", &Emitter::count)
        .Field("flag", &Emitter::flag)
        .Field("label", &Emitter::label)
        .Field("offset", &Emitter::offset)
        .Field("turn", &Emitter::turn)
        .Field("tint", &Emitter::tint)
        .Field("mask", &Emitter::mask)
        .Field("values", &Emitter::values)
        .Field("other", &Emitter::other)
        .Field("target", &Emitter::target)
        .Field("prefab", &Emitter::prefab)
        .Field("onFire", &Emitter::onFire)
        .Field("onMove", &Emitter::onMove);
  }
};

// Members are destroyed in reverse order, so the engine goes before the directory that its asset
// paths lead into.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before any load: a type name that is not registered is an error in the scene file.
    e->registry().Add<Target>("Target");
    e->registry().Add<Emitter>("Emitter");
    // The build list is empty because these tests load by text or by path; the directory is still
    // needed as the root for "templates/..." paths.
    e->scenes().SetBuildList({}, assets.path());
  }
  // Returns an empty string when the load succeeds, so a search for the expected message then
  // fails. Other exception types are not caught here and fail the test by themselves.
  std::string ErrorOf(const std::string& sceneJson) {
    try {
      e.LoadSceneText(sceneJson);
    } catch (const SceneError& err) {
      return err.what();
    }
    return "";
  }
  hwtest::TempDir assets;
  hwtest::TestEngine e;
};

TEST_F(SceneFiles, FieldsReferencesAndDefaults) {
  e.LoadSceneText(R"({"objects": [
    {"name": "T", "components": [{"type": "Target"}]},
    {"name": "E", "layer": 8, "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Emitter", "count": 7, "flag": true, "label": "hi", "offset": [4, 5, 6],
       "tint": "#ff000080", "mask": {"layers": [8, 9]}, "values": [1, 2.5],
       "other": "T", "target": "T", // comments are allowed
       "onFire": [{"target": "T", "component": "Target", "method": "Hit"},
                  {"target": "T", "component": "Target", "method": "TakeFloat", "arg": 4.5}],
       "onMove": [{"target": "T", "component": "Target", "method": "TakeVector"}]}]}]})");
  Scene& s = e->scenes().Active();
  GameObject* obj = s.Find("E");
  ASSERT_NE(obj, nullptr);
  auto* em = obj->GetComponent<Emitter>();
  EXPECT_EQ(obj->Layer(), 8);
  EXPECT_EQ(obj->Tag(), "Player");
  EXPECT_FLOAT_EQ(em->speed, 2.5f) << "initial values come from the class";
  EXPECT_EQ(em->count, 7);
  EXPECT_TRUE(em->flag);
  EXPECT_EQ(em->label, "hi");
  EXPECT_EQ(em->offset, (Vector3{4, 5, 6}));
  // The last two digits of the colour are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(em->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(em->mask.Contains(9));
  EXPECT_FALSE(em->mask.Contains(7));
  EXPECT_EQ(em->values, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(em->other.Get(), s.Find("T"));
  ASSERT_TRUE(em->target);
  // A turn of 90 about y takes forward from +z to +x. The length of the difference is checked
  // because the rotation leaves small float errors.
  EXPECT_NEAR((obj->transform().Forward() - Vector3{1, 0, 0}).Magnitude(), 0, 1e-5);

  // onFire passes nothing, so TakeFloat gets the 4.5 written in the file. onMove has no "arg" in
  // its listener, so TakeVector gets the vector passed to Invoke.
  em->onFire.Invoke();
  em->onMove.Invoke({7, 8, 9});
  EXPECT_EQ(em->target->hits, 1);
  EXPECT_FLOAT_EQ(em->target->lastFloat, 4.5f);
  EXPECT_EQ(em->target->lastVector, (Vector3{7, 8, 9}));
  // One record per Invoke and not per listener: three listeners ran, but two events are recorded.
  ASSERT_EQ(e->frameRecord().events.size(), 2u);
  EXPECT_EQ(e->frameRecord().events[0].objectPath, "E");
  EXPECT_EQ(e->frameRecord().events[0].event, "onFire");
}

TEST_F(SceneFiles, GameObjectActionsAndAbsentListeners) {
  // "GameObject" stands where a component type would, and its SetActive can be wired although the
  // fixture registers just Target and Emitter.
  e.LoadSceneText(R"({"objects": [
    {"name": "Lamp"},
    {"name": "E", "components": [{"type": "Emitter",
       "onFire": [{"target": "Lamp", "component": "GameObject", "method": "SetActive", "arg": false}]}]}]})");
  Scene& s = e->scenes().Active();
  GameObject* lamp = s.Find("Lamp");
  s.Find("E")->GetComponent<Emitter>()->onFire.Invoke();
  EXPECT_FALSE(lamp->ActiveSelf());
  Destroy(lamp);
  // Runs a frame so that the destruction is over before the event fires again; lamp must not be
  // used from here on.
  e.Frames(1);
  hwtest::LogCapture log;
  s.Find("E")->GetComponent<Emitter>()->onFire.Invoke();  // its listener is gone: logged, no crash
  EXPECT_TRUE(log.Contains("is gone"));
}

TEST(SceneEvents, AListenerMayAddListenersWhileTheEventRuns) {
  SceneEvent<> event;
  int calls = 0;
  event.AddListener([&] {
    ++calls;
    for (int i = 0; i < 8; ++i) event.AddListener([&] { ++calls; });  // grows the list under the loop
  });
  event.Invoke();
  EXPECT_EQ(calls, 1) << "listeners added while the event runs wait for its next invocation";
  event.Invoke();
  // The second run calls the first listener and the eight added during the first run, so 1 + 9 =
  // 10. The eight more that it adds meanwhile stay uncalled.
  EXPECT_EQ(calls, 1 + 1 + 8);
}

TEST_F(SceneFiles, BadFilesNameTheFileThePlaceAndWhatWasExpected) {
  // Each template has the other as a child, so expanding either would never end. The scene case
  // below enters the loop through loop_a.
  assets.Write("templates/loop_a.json", R"({"name": "A", "children": [{"template": "templates/loop_b.json"}]})");
  assets.Write("templates/loop_b.json", R"({"name": "B", "children": [{"template": "templates/loop_a.json"}]})");
  struct Case {
    const char* scene;
    const char* expected;
  };
  // Places are written as a path with indices from 0, so /objects/0/components/0/type is the type
  // of the first component of the first object. The layer 4294967304 is 2^32 + 8: cut to 32 bits
  // it would become 8 and pass, so the range has to be checked on the full number. In the same
  // way, 3000000000 must be refused before it is narrowed to an int.
  const Case cases[] = {
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"components": [{"type": "Emitter", "sped": 1}]}]})", "\"Emitter\" has no field \"sped\""},
      {R"({"objects": [{"components": [{"type": "Emitter", "count": "three"}]}]})", "/objects/0/components/0/count: expected an integer, got a string"},
      {R"({"objects": [{"components": [{"type": "Emitter", "count": 3000000000}]}]})", "/objects/0/components/0/count: expected an integer from -2147483648 to 2147483647, got 3000000000"},
      {R"({"objects": [{"components": [{"type": "Emitter", "offset": [1, 2]}]}]})", "expected an array of 3 numbers"},
      {R"({"objects": [{"components": [{"type": "Emitter", "other": "Nowhere/Thing"}]}]})", "no object at path \"Nowhere/Thing\""},
      {R"({"objects": [{"name": "T"}, {"components": [{"type": "Emitter", "target": "T"}]}]})", "has no component of the field's type"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Target"}]}, {"components": [{"type": "Emitter",
          "onFire": [{"target": "T", "component": "Target", "method": "Fly"}]}]}]})", "\"Target\" has no method \"Fly\""},
      {R"({"objects": [{"name": "T", "components": [{"type": "Target"}]}, {"components": [{"type": "Emitter",
          "onFire": [{"target": "T", "component": "Target", "method": "TakeFloat"}]}]}]})", "takes a number but the event passes nothing"},
      {R"({"objects": [{"template": "templates/loop_a.json"}]})", "template cycle"},
      {R"({"objects": [{"template": "templates/missing.json"}]})",
       "test-scene.json: at /objects/0/template: no template file \"templates/missing.json\""},
      {R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae: unknown key \"nmae\" in an object"},
      {R"({"objects": [{"layer": 40}]})", "expected a layer 0..31"},
      {R"({"objects": [{"components": [{"type": "Emitter", "mask": {"layers": [4294967304]}}]}]})",
       "expected layer numbers 0..31 in \"layers\", got 4294967304"},
  };
  for (const Case& c : cases) {
    std::string err = ErrorOf(c.scene);
    EXPECT_NE(err.find(c.expected), std::string::npos) << "scene: " << c.scene << "\nerror: " << err;
    // rfind with position 0 matches just at the start, so this asks that the message open with a
    // file name. An error inside a template may name the template in place of the scene.
    EXPECT_EQ(err.rfind("test-scene.json", 0) == 0 || err.rfind("templates/", 0) == 0, true) << err;
  }
}

TEST_F(SceneFiles, InvalidJsonNamesLineAndColumn) {
  // The comma after "A" on the third line is the mistake: comments are allowed in these files,
  // trailing commas are not.
  std::string path = assets.Write("scenes/broken.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
  try {
    e->scenes().LoadFile(path);
    // Without this, a load that throws nothing would let the test pass.
    FAIL() << "loaded a broken file";
  } catch (const SceneError& err) {
    EXPECT_NE(std::string(err.what()).find("line 3"), std::string::npos) << err.what();
  }
}

// A "set" replaces the template's own value of a reference or listener field: what the template's
// reading left to resolve must not land on top of the override.
TEST_F(SceneFiles, AnOverrideOfAReferenceOrListenerFieldReplacesTheTemplatesValue) {
  // Inside the template, "Inner" is looked up from the template's own root, so the file works
  // under whatever name the instance gets.
  assets.Write("templates/pair.json", R"({"name": "Pair", "children": [
      {"name": "Inner", "components": [{"type": "Target"}]},
      {"name": "Other", "components": [{"type": "Target"}]},
      {"name": "Shooter", "components": [{"type": "Emitter", "target": "Inner", "other": "Inner",
        "onFire": [{"target": "Inner", "component": "Target", "method": "Hit"}]}]}]})");
  // The two paths start from different places: "path" is relative to the instance, while the value
  // is a scene path and needs "First/" in front.
  e.LoadSceneText(R"({"objects": [
      {"template": "templates/pair.json", "name": "First",
       "set": [{"path": "Shooter", "type": "Emitter", "field": "target", "value": "First/Other"},
               {"path": "Shooter", "type": "Emitter", "field": "other", "value": null},
               {"path": "Shooter", "type": "Emitter", "field": "onFire",
                "value": [{"target": "First/Other", "component": "Target", "method": "Hit"}]}]}]})");
  Scene& s = e->scenes().Active();
  auto* shooter = s.Find("First/Shooter")->GetComponent<Emitter>();
  auto* inner = s.Find("First/Inner")->GetComponent<Target>();
  auto* other = s.Find("First/Other")->GetComponent<Target>();
  EXPECT_EQ(shooter->target.Get(), other);
  EXPECT_FALSE(shooter->other) << "an override to null stays null";
  shooter->onFire.Invoke();
  // Both Targets are wired the same way, so the counters tell which listener list survived: 1 and
  // 0 for a replacement, 1 and 1 if the lists had been joined.
  EXPECT_EQ(other->hits, 1);
  EXPECT_EQ(inner->hits, 0) << "the template's listener was replaced, not kept beside the override";
}

TEST_F(SceneFiles, TemplatesWithOverridesAndCopiesWithRemappedReferences) {
  assets.Write("templates/pair.json", R"({"name": "Pair", "children": [
      {"name": "Inner", "components": [{"type": "Target"}]},
      {"name": "Shooter", "components": [{"type": "Emitter", "target": "Inner",
        "onFire": [{"target": "Inner", "component": "Target", "method": "Hit"}]}]}]})");
  // The same template is used in two ways: as an object placed in the scene and as the value of a
  // reference field, which holds a prototype to copy from.
  e.LoadSceneText(R"({"objects": [
      {"template": "templates/pair.json", "name": "First", "position": [5, 0, 0],
       "set": [{"path": "Shooter", "type": "Emitter", "field": "count", "value": 9}]},
      {"name": "Spawner", "components": [{"type": "Emitter", "prefab": {"template": "templates/pair.json"}}]}]})");
  Scene& s = e->scenes().Active();
  GameObject* first = s.Find("First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().Position(), (Vector3{5, 0, 0}));
  auto* shooter = s.Find("First/Shooter")->GetComponent<Emitter>();
  EXPECT_EQ(shooter->count, 9);
  // The template says "Inner", and in this instance that has to mean First's own child.
  EXPECT_EQ(shooter->target.Get(), s.Find("First/Inner")->GetComponent<Target>());

  auto* spawner = s.Find("Spawner")->GetComponent<Emitter>();
  ASSERT_TRUE(spawner->prefab);
  EXPECT_FALSE(spawner->prefab->ActiveInHierarchy()) << "a prototype is never part of the live scene";
  GameObject& copy = Instantiate(*spawner->prefab, Vector3{0, 3, 0}, Quaternion::Identity());
  EXPECT_TRUE(copy.ActiveInHierarchy());
  // Searched from the copy's transform, because First has children with the same names.
  auto* copiedShooter = copy.transform().Find("Shooter")->gameObject().GetComponent<Emitter>();
  auto* copiedInner = copy.transform().Find("Inner")->gameObject().GetComponent<Target>();
  EXPECT_EQ(copiedShooter->target.Get(), copiedInner) << "references inside the copy point into the copy";
  copiedShooter->onFire.Invoke();
  EXPECT_EQ(copiedInner->hits, 1);
  // The prototype's Target stays at 0, which shows that the copy's listener was redirected along
  // with its reference field.
  EXPECT_EQ(spawner->prefab->transform().Find("Inner")->gameObject().GetComponent<Target>()->hits, 0);
}

TEST_F(SceneFiles, CheckAllReportsEveryBadFile) {
  assets.Write("build.json", R"({"scenes": ["scenes/good.json", "scenes/bad.json"]})");
  assets.Write("scenes/good.json", R"({"objects": [{"name": "A"}]})");
  assets.Write("scenes/bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
  // No scene uses this template, so CheckAll has to go through the templates as well as the build
  // list. 1.5 is a number but not an integer.
  assets.Write("templates/t.json", R"({"name": "T", "components": [{"type": "Emitter", "count": 1.5}]})");
  // Errors are collected and returned, so the first bad file does not hide the second. A template
  // is a single object, which is why its place starts at /components and not at /objects.
  auto errors = SceneLoader::CheckAll(*e, assets.path());
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("scenes/bad.json"), std::string::npos);
  EXPECT_NE(errors[1].find("templates/t.json: at /components/0/count"), std::string::npos) << errors[1];
}

}  // namespace
