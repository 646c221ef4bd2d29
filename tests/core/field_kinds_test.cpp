// Field kinds a component may hold beyond the basic values: keys by name, and plain structs of
// serialisable fields described once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/code_event.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// A record as a health value is: fields set in the scene, an event only code subscribes to, and a
// reference that a copy must point into the copy.
struct Record {
  // Left out of Describe, so it is no key a scene can set, and Instantiate does not carry its
  // subscribers over to the copy.
  CodeEvent<float> OnChange;
  float capacity = 100;
  Ref<GameObject> bar;
  float Amount() const { return amount; }
  // The order of these calls shows outside: Write emits the keys in it and the unknown-key error
  // lists the fields in it, so reordering them breaks the texts compared below. Being a member, it
  // may also name the private amount, which the scene can then set although code can only read it.
  static void Describe(StructFields<Record>& s) {
    s.Field("capacity", &Record::capacity).Field("amount", &Record::amount).Field("bar", &Record::bar);
  }

 private:
  float amount = 100;
};

struct Holder : Component {
  KeyCode key = KeyCode::None;
  std::vector<KeyCode> keys;
  Record health;
  static void Describe(ComponentType<Holder>& t) {
    t.Field("key", &Holder::key).Field("keys", &Holder::keys).Field("health", &Holder::health);
  }
};

class FieldKinds : public ::testing::Test {
 protected:
  void SetUp() override { e->registry().Add<Holder>("Holder"); }
  // Pastes fields unparsed behind the type key and closes the component, its list, the object and
  // the scene after them. An empty result means the load succeeded, and the loaded scene then
  // stays in place for the caller to look into. Only a SceneError becomes text; another kind of
  // exception would fail the test.
  std::string ErrorOf(const std::string& fields) {
    try {
      e.LoadSceneText(R"({"objects": [{"name": "H", "components": [{"type": "Holder", )" + fields + "}]}]}");
    } catch (const SceneError& err) {
      return err.what();
    }
    return "";
  }
  hwtest::TestEngine e;
};

TEST_F(FieldKinds, KeysAreGivenByName) {
  // Case does not matter ("alpha1", "a", "return"), and "up" is accepted as a second name for
  // UpArrow.
  ASSERT_EQ(ErrorOf(R"("key": "Space", "keys": ["UpArrow", "alpha1", "F12", "LeftControl", "a", "return", "up", "None"])"), "");
  Holder& h = *GameObject::Find("H")->GetComponent<Holder>();
  EXPECT_EQ(h.key, KeyCode::Space);
  EXPECT_EQ(h.keys, (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::Alpha1, KeyCode::F12, KeyCode::LeftControl, KeyCode::A,
                                          KeyCode::Return, KeyCode::UpArrow, KeyCode::None}));
  // Every key reads back from the name it is written as.
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
    std::string written;
    FieldCodec<KeyCode>::Write(static_cast<KeyCode>(k), written);
    LoadContext ctx;
    // Starts at Count, a value k never takes, so a Read that left back untouched would fail for
    // every key.
    KeyCode back = KeyCode::Count;
    FieldCodec<KeyCode>::Read(back, nlohmann::json::parse(written), ctx);
    EXPECT_EQ(static_cast<int>(back), k) << written;
  }
  std::string space;
  FieldCodec<KeyCode>::Write(KeyCode::Space, space);
  EXPECT_EQ(space, "\"Space\"");
  EXPECT_NE(ErrorOf(R"("key": "Spacebar")").find("at /objects/0/components/0/key: expected a key name such as"), std::string::npos);
  EXPECT_NE(ErrorOf(R"("key": 32)").find("got an integer"), std::string::npos);
}

TEST_F(FieldKinds, AStructOfFieldsIsReadFromAnObjectAndCopiedFieldByField) {
  // The text closes the component and the component list itself, then opens a children list that
  // ErrorOf's ending closes. Bar thus becomes a child of H, and "H/Bar" names an object that
  // appears later in the text than the reference to it.
  ASSERT_EQ(ErrorOf(R"("health": {"capacity": 40, "amount": 25, "bar": "H/Bar"}}], "children": [{"name": "Bar")"), "");
  GameObject& original = *GameObject::Find("H");
  Holder& h = *original.GetComponent<Holder>();
  EXPECT_EQ(h.health.capacity, 40);
  EXPECT_EQ(h.health.Amount(), 25);
  ASSERT_TRUE(h.health.bar);
  EXPECT_EQ(h.health.bar->Name(), "Bar");

  std::string written;
  FieldCodec<Record>::Write(h.health, written);
  EXPECT_EQ(written, R"({"capacity":40,"amount":25,"bar":"H/Bar"})");

  int calls = 0;
  h.health.OnChange.Subscribe([&](float) { ++calls; });
  // Bar is copied along with its parent, so the reference in the copy has a new target to move to.
  GameObject& copy = Instantiate(original);
  Holder& c = *copy.GetComponent<Holder>();
  EXPECT_EQ(c.health.capacity, 40);
  EXPECT_EQ(c.health.Amount(), 25);
  ASSERT_TRUE(c.health.bar);
  // Both children are called Bar, so the name could not tell them apart; the parent's address
  // does.
  EXPECT_EQ(&c.health.bar->transform().Parent()->gameObject(), &copy) << "the copy's reference points into the copy";
  c.health.OnChange.Invoke(1);
  EXPECT_EQ(calls, 0) << "subscriptions are not copied";

  EXPECT_NE(ErrorOf(R"("health": {"capacity": 40, "maximum": 3})").find("unknown key \"maximum\" (the fields are: capacity, amount, bar)"),
            std::string::npos);
  // The reported path goes on into the struct, naming the field inside health and not just health.
  EXPECT_NE(ErrorOf(R"("health": {"capacity": "full"})").find("at /objects/0/components/0/health/capacity: expected a number"),
            std::string::npos);
  EXPECT_NE(ErrorOf(R"("health": 5)").find("expected an object of fields"), std::string::npos);
}

}  // namespace
