// Scene-wired events that carry what the physics step hands a component: a trigger relay passes the
// entering collider and a contact relay the contact, to handlers wired in the scene file.
#include <string>
#include <vector>

#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

using engine::Collider;
using engine::Collision;

// Test-only relays: they pass every notification on, unfiltered.
struct TriggerRelay : engine::Component {
  // The argument type given here is what a wired handler is checked against when the scene loads.
  engine::SceneEvent<Collider&> onEnter;
  void OnTriggerEnter(Collider& other) override { onEnter.Invoke(other); }
  // The string is the key under which a scene file lists the handlers for this event.
  static void Describe(engine::ComponentType<TriggerRelay>& t) { t.Field("OnEnter", &TriggerRelay::onEnter); }
};
struct ContactRelay : engine::Component {
  engine::SceneEvent<const Collision&> onEnter;
  void OnCollisionEnter(const Collision& c) override { onEnter.Invoke(c); }
  static void Describe(engine::ComponentType<ContactRelay>& t) { t.Field("OnEnter", &ContactRelay::onEnter); }
};

// Handlers declared as the game's handlers are.
struct Catcher : engine::Component {
  // Handlers append in the order they are called, so comparing the whole vector checks order and
  // number of calls together.
  std::vector<std::string> calls;
  void Enter(Collider& other) { calls.push_back("collider " + other.gameObject().Name()); }
  // A contact without an object is logged as "?" and not dereferenced. The comparison prints as 1
  // or 0, so a contact with points from Ball reads "contact Ball 1".
  void Shoot(const Collision& c) {
    calls.push_back("contact " + (c.gameObject() ? c.gameObject()->Name() : std::string("?")) + " " +
                    std::to_string(c.contactCount() > 0));
  }
  // The parameter is a copy, so what is stored can be read after the event and its step are over.
  // Nothing goes into calls.
  void Keep(Collision c) { kept = c; }
  void Touched() { calls.push_back("touched"); }
  Collision kept;
  static void Describe(engine::ComponentType<Catcher>& t) {
    // A scene file can wire only by these names, and their spelling must match its "method"
    // entries.
    t.Method("Enter", &Catcher::Enter).Method("Shoot", &Catcher::Shoot).Method("Keep", &Catcher::Keep).Method("Touched", &Catcher::Touched);
  }
};

class RelayWiring : public PhysicsTest {
 protected:
  // The types must be registered before a test loads its scene, since the scene text refers to
  // them by name. The engine belongs to the base fixture and already exists here.
  RelayWiring() {
    engine->registry().Add<TriggerRelay>("TriggerRelay");
    engine->registry().Add<ContactRelay>("ContactRelay");
    engine->registry().Add<Catcher>("Catcher");
  }
  // The lookup is repeated on each call and its results are not checked, so use it only once a
  // scene with a Catcher is loaded.
  Catcher& C() { return *GameObject::Find("Catcher")->GetComponent<Catcher>(); }
};

TEST_F(RelayWiring, ATriggerRelayHandsTheEnteringColliderToAHandlerTakingACollider) {
  // Zone's top is at y = 1 and the ball's underside starts at 1.75, so the ball begins outside and
  // has to fall in. The event lists two handlers, one taking the collider and one taking nothing.
  engine.LoadSceneText(R"({"objects": [
    {"name": "Catcher", "components": [{"type": "Catcher"}]},
    {"name": "Zone", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
      {"type": "TriggerRelay", "OnEnter": [{"target": "Catcher", "component": "Catcher", "method": "Enter"},
                                          {"target": "Catcher", "component": "Catcher", "method": "Touched"}]}]},
    {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]}
  ]})");
  Steps(60);
  // Exact equality demands one call for each handler, in the order the scene lists them.
  EXPECT_EQ(C().calls, (std::vector<std::string>{"collider Ball", "touched"}));
}

TEST_F(RelayWiring, AContactRelayHandsTheContactToHandlersTakingIt) {
  // Pad's top is at y = 0 and the ball starts 0.75 above it, so the contact begins during the
  // steps and not at load.
  engine.LoadSceneText(R"({"objects": [
    {"name": "Catcher", "components": [{"type": "Catcher"}]},
    {"name": "Pad", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [4, 1, 4]},
      {"type": "ContactRelay", "OnEnter": [{"target": "Catcher", "component": "Catcher", "method": "Shoot"},
                                          {"target": "Catcher", "component": "Catcher", "method": "Keep"}]}]},
    {"name": "Ball", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]}
  ]})");
  Steps(60);
  // Keep writes no entry, so the single line comes from Shoot and shows that the contact began
  // once.
  EXPECT_EQ(C().calls, (std::vector<std::string>{"contact Ball 1"}));
  ASSERT_NE(C().kept.gameObject(), nullptr) << "a handler taking the contact by value keeps its own copy";
  EXPECT_EQ(C().kept.gameObject()->Name(), "Ball");
}

// Shoot takes a contact while the relay's event passes a collider. The mismatch has to surface
// from the load itself, before any step could fire the event.
TEST_F(RelayWiring, AHandlerOfAnotherArgumentIsRefusedAtLoad) {
  try {
    engine.LoadSceneText(R"({"objects": [
      {"name": "Catcher", "components": [{"type": "Catcher"}]},
      {"name": "Zone", "components": [{"type": "TriggerRelay",
        "OnEnter": [{"target": "Catcher", "component": "Catcher", "method": "Shoot"}]}]}]})");
    // Reached only when nothing was thrown. An exception of another type passes the catch below
    // and fails the test as well.
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Catcher.Shoot\" takes a contact but the event passes a collider"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace hwtest
