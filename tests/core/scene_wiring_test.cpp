// Scene-wired calls of every shape the game's handlers have: overloads chosen by what the listener
// passes, two-argument methods, values and scene objects by value and by reference, and events that
// re-enter themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// A handler of each shape; every call appends what it got to calls.
struct Handlers : Component {
  // Entries stand in the order the listeners were called, which the tests compare as a whole.
  std::vector<std::string> calls;
  // Starts at ones, so that repeated scaling shows up as a product.
  Vector3 offset{1, 1, 1};

  void PlusPlus() { calls.push_back("PlusPlus()"); }
  void PlusPlus(int amount) { calls.push_back("PlusPlus(" + std::to_string(amount) + ")"); }
  void ScaleOffset(float x, float y) {
    offset.x *= x;
    offset.y *= y;
    calls.push_back("ScaleOffset");
  }
  void TakeFloat(float f) { calls.push_back("float " + std::to_string(f)); }
  void TakeBool(bool b) { calls.push_back(b ? "bool true" : "bool false"); }
  void TakeInt(const int& i) { calls.push_back("int " + std::to_string(i)); }
  void TakeVector(const Vector3& v) { calls.push_back("vector " + std::to_string(v.x) + "," + std::to_string(v.z)); }
  void NudgeVector(Vector3& v) {
    v.x += 1;  // a handler may change what it is handed; a static value stays as the file has it
    calls.push_back("nudged " + std::to_string(v.x));
  }
  // Kept as a pointer because a copied object can have the same name as the original; the address
  // tells them apart.
  GameObject* lastObject = nullptr;
  void TakeObject(GameObject& o) {
    lastObject = &o;
    calls.push_back("object " + o.Name());
  }
  // A pointer can carry an absent object, so null is a normal value here and is recorded as
  // "none"; TakeRef does the same with an empty Ref.
  void TakeObjectPtr(GameObject* o) { calls.push_back(std::string("object* ") + (o ? o->Name() : "none")); }
  // Wired to an event that passes a GameObject*, so the call has to go from the object to its
  // Transform.
  void TakeTransform(const Transform& t) { calls.push_back("transform " + t.gameObject().Name()); }
  void TakeRef(const Ref<GameObject>& o) { calls.push_back("ref " + (o ? o->Name() : std::string("none"))); }
  // Const and returning a value, a shape that wiring has to accept too; the result goes unused.
  // The cast is sound because the component itself is not a const object.
  bool Query() const {
    const_cast<Handlers*>(this)->calls.push_back("Query");
    return true;
  }

  static void Describe(ComponentType<Handlers>& t) {
    // The name alone is ambiguous for an overloaded method, so the signature in the template
    // argument picks one. Both are registered under the same name, and the choice between them is
    // made for each listener.
    t.Method<void()>("PlusPlus", &Handlers::PlusPlus)
        .Method<void(int)>("PlusPlus", &Handlers::PlusPlus)
        .Method("ScaleOffset", &Handlers::ScaleOffset)
        .Method("TakeFloat", &Handlers::TakeFloat)
        .Method("TakeBool", &Handlers::TakeBool)
        .Method("TakeInt", &Handlers::TakeInt)
        .Method("TakeVector", &Handlers::TakeVector)
        .Method("NudgeVector", &Handlers::NudgeVector)
        .Method("TakeObject", &Handlers::TakeObject)
        .Method("TakeObjectPtr", &Handlers::TakeObjectPtr)
        .Method("TakeTransform", &Handlers::TakeTransform)
        .Method("TakeRef", &Handlers::TakeRef)
        .Method("Query", &Handlers::Query);
  }
};

// Events of each argument shape, fired by Fire().
struct Events : Component {
  SceneEvent<> none;
  SceneEvent<int> withInt;
  SceneEvent<float> withFloat;
  SceneEvent<bool> withBool;
  SceneEvent<Vector3> withVector;
  SceneEvent<GameObject*> withObject;
  // What withObject sends; scenes set it by object name, or to null for an absent object.
  Ref<GameObject> passed;

  // This order, not the order of the keys in the scene text, decides how the entries in
  // Handlers::calls line up.
  void Fire() {
    none.Invoke();
    withInt.Invoke(7);
    withFloat.Invoke(0.5f);
    withBool.Invoke(true);
    withVector.Invoke(Vector3{3, 0, 4});
    withObject.Invoke(passed.Get());
  }
  static void Describe(ComponentType<Events>& t) {
    t.Field("none", &Events::none)
        .Field("withInt", &Events::withInt)
        .Field("withFloat", &Events::withFloat)
        .Field("withBool", &Events::withBool)
        .Field("withVector", &Events::withVector)
        .Field("withObject", &Events::withObject)
        .Field("passed", &Events::passed)
        .Method("Fire", &Events::Fire);
  }
};

// A button-like component whose event may be wired back to its own Click.
struct Clicker : Component {
  SceneEvent<> onClick;
  int clicks = 0;
  void Click() {
    // Counted before the event is fired, so nested clicks are included even when the innermost
    // event is stopped.
    ++clicks;
    onClick.Invoke();
  }
  static void Describe(ComponentType<Clicker>& t) { t.Field("onClick", &Clicker::onClick).Method("Click", &Clicker::Click); }
};

class SceneWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    e->registry().Add<Handlers>("Handlers");
    e->registry().Add<Events>("Events");
    e->registry().Add<Clicker>("Clicker");
  }
  // A scene with a handler object "H", a scene object "Other" and an emitter "E" whose fields are
  // the given JSON members.
  void Load(const std::string& emitterFields) {
    e.LoadSceneText(R"({"objects": [
      {"name": "H", "components": [{"type": "Handlers"}]},
      {"name": "Other"},
      {"name": "E", "components": [{"type": "Events", "passed": "Other", )" + emitterFields + R"(}]}]})");
  }
  // Builds the JSON for one listener on H. The extra text has to start with its own comma: with ,
  // "arg": 3 the object ends in "method": "PlusPlus", "arg": 3}.
  static std::string L(const std::string& method, const std::string& extra = "") {
    return R"({"target": "H", "component": "Handlers", "method": ")" + method + "\"" + extra + "}";
  }
  // Returns an empty string when the scene loads, which then fails the search for the expected
  // text. Exceptions other than SceneError pass through to the test.
  std::string ErrorOf(const std::string& emitterFields) {
    try {
      Load(emitterFields);
    } catch (const SceneError& err) {
      return err.what();
    }
    return "";
  }
  // Looks H up afresh each time, since a load replaces the objects; it dereferences without a
  // check, so a scene has to be loaded first.
  Handlers& H() { return *GameObject::Find("H")->GetComponent<Handlers>(); }
  void Fire() { GameObject::Find("E")->GetComponent<Events>()->Fire(); }

  hwtest::TestEngine e;
};

TEST_F(SceneWiring, OverloadsAreChosenByTheStaticArgumentOrTheEventsArgument) {
  // Three ways to one name: no argument anywhere takes the empty overload, a static 3 takes the
  // int overload, and the event's own 7 takes it as well.
  Load("\"none\": [" + L("PlusPlus") + ", " + L("PlusPlus", R"(, "arg": 3)") + "], \"withInt\": [" + L("PlusPlus") + "]");
  Fire();
  EXPECT_EQ(H().calls, (std::vector<std::string>{"PlusPlus()", "PlusPlus(3)", "PlusPlus(7)"}));
}

TEST_F(SceneWiring, TwoArgumentMethodsTakeTheirArgumentsAsAList) {
  Load("\"none\": [" + L("ScaleOffset", R"(, "args": [2, 3])") + "]");
  Fire();
  Fire();
  // Fired twice: x is 1 * 2 * 2 = 4, y is 1 * 3 * 3 = 9, and z is untouched.
  EXPECT_EQ(H().offset, (Vector3{4, 9, 1}));
}

TEST_F(SceneWiring, EveryArgumentShapeReachesItsHandler) {
  // The two static NudgeVector listeners both have to report 2, from 1 + 1: each call gets a fresh
  // copy of the file's value. For the event's vector, TakeVector comes first and sees x as 3, then
  // NudgeVector makes it 4.
  Load("\"withFloat\": [" + L("TakeFloat") + "], \"withBool\": [" + L("TakeBool") + "], \"withInt\": [" + L("TakeInt") +
       "], \"withVector\": [" + L("TakeVector") + ", " + L("NudgeVector") + "], \"withObject\": [" + L("TakeObject") + ", " +
       L("TakeObjectPtr") + ", " + L("TakeTransform") + ", " + L("TakeRef") + "], \"none\": [" + L("Query") + ", " +
       L("TakeObject", R"(, "arg": "H")") + ", " + L("TakeTransform", R"(, "arg": "Other")") + ", " +
       L("NudgeVector", R"(, "arg": [1, 0, 0])") + ", " + L("NudgeVector", R"(, "arg": [1, 0, 0])") + "]");
  // The "none" listeners are last in the text but come first in the result, because Fire() invokes
  // that event first.
  Fire();
  EXPECT_EQ(H().calls, (std::vector<std::string>{"Query", "object H", "transform Other", "nudged 2.000000", "nudged 2.000000",
                                                  "int 7", "float 0.500000", "bool true", "vector 3.000000,4.000000",
                                                  "nudged 4.000000", "object Other", "object* Other", "transform Other",
                                                  "ref Other"}));
}

TEST_F(SceneWiring, ACopysStaticReferencesPointIntoTheCopy) {
  // The listener's target and its argument both lie inside the object that gets copied, so both
  // have to be redirected to the copy.
  e.LoadSceneText(R"({"objects": [{"name": "E", "components": [{"type": "Handlers"},
      {"type": "Events", "none": [{"target": "E", "component": "Handlers", "method": "TakeObject", "arg": "E/Marker"}]}],
      "children": [{"name": "Marker"}]}]})");
  GameObject& original = *GameObject::Find("E");
  GameObject& copy = Instantiate(original);
  copy.GetComponent<Events>()->none.Invoke();
  Handlers& h = *copy.GetComponent<Handlers>();
  ASSERT_NE(h.lastObject, nullptr);
  // Both markers have the same name, so the parent is what shows which one was passed.
  EXPECT_EQ(&h.lastObject->transform().Parent()->gameObject(), &copy);
  // The original's handler must not have been called: the copied listener targets the copy.
  EXPECT_EQ(original.GetComponent<Handlers>()->lastObject, nullptr);
}

TEST_F(SceneWiring, AnAbsentObjectReachesPointersAsNullAndFailsReferencesWithALoggedError) {
  // Load() has already written "passed": "Other", so this relies on the later of two equal keys
  // winning. The failing TakeObject stands in the middle to show that the listener after it still
  // runs.
  Load("\"passed\": null, \"withObject\": [" + L("TakeObjectPtr") + ", " + L("TakeObject") + ", " + L("TakeRef") + "]");
  hwtest::LogCapture log;
  Fire();
  EXPECT_EQ(H().calls, (std::vector<std::string>{"object* none", "ref none"}));
  EXPECT_TRUE(log.Contains("H:Handlers.TakeObject")) << "the failing listener is named";
}

TEST_F(SceneWiring, ListenersThatCannotBeCalledAreErrorsNamingThePlace) {
  // The place in an error is a path of zero-based indexes: /objects/2/components/0/none/0/args/1
  // is the third object, its first component, the first listener of "none" and that listener's
  // second argument.
  struct Case {
    std::string fields, error;
  } cases[] = {
      {"\"none\": [" + L("ScaleOffset") + "]", "\"Handlers.ScaleOffset\" takes a number, a number but the event passes nothing"},
      {"\"none\": [" + L("ScaleOffset", R"(, "arg": 2)") + "]", "\"Handlers.ScaleOffset\" takes no 1 argument"},
      {"\"none\": [" + L("ScaleOffset", R"(, "args": [2, "x"])") + "]", "at /objects/2/components/0/none/0/args/1: expected a number"},
      {"\"none\": [" + L("PlusPlus", R"(, "arg": "x")") + "]", "at /objects/2/components/0/none/0/arg: expected an integer"},
      {"\"withFloat\": [" + L("TakeVector") + "]", "takes a 3-vector but the event passes a number"},
      {"\"none\": [" + L("TakeFloat", R"(, "arg": 1, "args": [1])") + "]", "\"arg\" or \"args\", not both"},
  };
  // Looks for part of the message, so the wording around it may change. Each ErrorOf() call loads
  // the scene again.
  for (auto& c : cases) EXPECT_NE(ErrorOf(c.fields).find(c.error), std::string::npos) << c.fields << "\n" << ErrorOf(c.fields);
}

TEST_F(SceneWiring, AnEventThatReentersItselfStopsWithOneErrorLine) {
  // Wired back to its own Click twice: unguarded, a tap branches into 2^depth calls until the
  // stack runs out.
  e.LoadSceneText(R"({"objects": [{"name": "UI", "children": [{"name": "Play", "components": [{"type": "Clicker",
      "onClick": [{"target": "/UI/Play", "component": "Clicker", "method": "Click"},
                  {"target": "/UI/Play", "component": "Clicker", "method": "Click"}]}]}]}]})");
  Clicker& c = *GameObject::Find("UI/Play")->GetComponent<Clicker>();
  hwtest::LogCapture log;
  // The click fires the event, whose listeners click again, until the guard refuses to go deeper.
  c.Click();
  // No other line may be logged: the refusal is reported once, not again by each level on the way
  // out.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("event onClick of UI/Play (Clicker) re-entered itself"), 1);
  // The outer click plus at most two calls at each of eight levels makes 17, just inside this
  // bound; unguarded branching to that depth would run into hundreds.
  EXPECT_LE(c.clicks, 2 * 8 + 2);  // stopped 8 deep
  // The guard resets: the next tap runs as deep again and is stopped again.
  const int first = c.clicks;
  c.Click();
  // The counter is not reset between taps, so an equal second run doubles it. A guard left set
  // would add fewer clicks.
  EXPECT_EQ(c.clicks, 2 * first);
  EXPECT_EQ(log.Count("re-entered itself"), 2);
}

}  // namespace
