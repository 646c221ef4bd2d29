// Triggers: enter, stay and exit with the other collider, against dynamic, kinematic and static
// colliders, and a trigger that rides on a body.
#include "engine/core/engine.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

// Builds a trigger with no body of its own, reaching 1 m from its centre along each axis. Giving
// it a parent with a body, as one test does, makes it part of that body.
GameObject& Zone(const std::string& name, Vector3 pos) {
  GameObject& z = GameObject::Create(name);
  z.transform().SetPosition(pos);
  auto& box = z.AddComponent<engine::BoxCollider>();
  box.SetSize({2, 2, 2});
  box.SetIsTrigger(true);
  return z;
}

TEST_F(PhysicsTest, DynamicBoxEntersAndLeavesAStaticTrigger) {
  GameObject& zone = Zone("Zone", {0, 0, 0});
  auto& zoneHooks = zone.AddComponent<HookRecorder>();
  GameObject& box = Box("Box", {-4, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto& hooks = box.AddComponent<HookRecorder>();
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({4, 0, 0});  // through the 2 m zone in about 0.6 s
  Steps(200);
  EXPECT_EQ(hooks.triggerEnter, 1);
  EXPECT_EQ(hooks.triggerExit, 1);
  // Box and zone touch while the box's centre is between -1.25 and 1.25: 2.5 m at 4 m/s is 0.625
  // s, or about 62 steps of 0.01 s. The bound of 30 leaves a wide margin.
  EXPECT_GT(hooks.triggerStay, 30);
  EXPECT_EQ(zoneHooks.triggerEnter, 1);
  EXPECT_EQ(zoneHooks.triggerExit, 1);
  // front() on an empty vector is undefined, so the log is checked first.
  ASSERT_FALSE(zoneHooks.log.empty());
  EXPECT_EQ(zoneHooks.log.front(), "tenter Box");
  EXPECT_EQ(hooks.log.front(), "tenter Zone");
  EXPECT_EQ(hooks.enter, 0) << "a trigger is no contact";
  // Gravity is off, so a push from the zone would be the one thing to change this speed.
  EXPECT_NEAR(rb.Velocity().x, 4, 1e-4f) << "and does not push";
}

TEST_F(PhysicsTest, KinematicAndStaticCollidersReachTriggers) {
  // A kinematic body moved by its transform through a static trigger, and a trigger on a kinematic
  // body moved over a static collider.
  GameObject& zone = Zone("Zone", {0, 0, 0});
  auto& zoneHooks = zone.AddComponent<HookRecorder>();
  GameObject& mover = Box("Mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  mover.GetComponent<Rigidbody>()->SetIsKinematic(true);

  GameObject& post = Box("Post", {10, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
  auto& postHooks = post.AddComponent<HookRecorder>();
  GameObject& carrier = GameObject::Create("Carrier");
  carrier.transform().SetPosition({6, 0, 0});
  // The carrier has no collider of its own; the one on its child, the sensor, serves its body.
  carrier.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& sensor = Zone("Sensor", {6, 0, 0});
  // Passing true keeps the sensor's world position at x = 6, where the carrier also stands.
  sensor.transform().SetParent(&carrier.transform(), true);
  auto& carrierHooks = carrier.AddComponent<HookRecorder>();

  // Both movers cover 200 * 0.04 = 8 m. Mover goes from -4 to 4, right through the zone. The
  // carrier goes from 6 to 14, and its sensor overlaps Post from 8.75 to 11.25, so each pair has
  // time to enter and to exit.
  for (int i = 0; i < 200; ++i) {
    mover.transform().SetPosition(mover.transform().Position() + Vector3{0.04f, 0, 0});
    carrier.transform().SetPosition(carrier.transform().Position() + Vector3{0.04f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(zoneHooks.triggerEnter, 1);
  EXPECT_EQ(zoneHooks.triggerExit, 1);
  EXPECT_EQ(postHooks.triggerEnter, 1);
  EXPECT_EQ(postHooks.triggerExit, 1);
  EXPECT_EQ(carrierHooks.triggerEnter, 1) << "the body's object hears of its trigger's overlaps";
  EXPECT_EQ(carrierHooks.log.front(), "tenter Post");
}

TEST_F(PhysicsTest, PiecesOfOneBodyNeverMeetEachOther) {
  // A body with a solid box and two overlapping triggers, all on child objects.
  GameObject& root = GameObject::Create("Root");
  // Without gravity the body stays at the origin, where Post is placed later.
  root.AddComponent<Rigidbody>().SetUseGravity(false);
  auto& hooks = root.AddComponent<HookRecorder>();
  // The children get no position of their own, so all three boxes lie on top of each other and
  // would report at once if pieces of one body could meet.
  for (const char* name : {"Solid", "SensorA", "SensorB"}) {
    GameObject& child = GameObject::Create(name);
    child.transform().SetParent(&root.transform(), false);
    auto& box = child.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(std::string(name) != "Solid");
  }
  Steps(5);
  EXPECT_EQ(hooks.triggerEnter, 0);
  EXPECT_EQ(hooks.enter, 0);
  // Something else does meet them.
  GameObject& post = Box("Post", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
  (void)post;
  Steps(2);
  // The recorder on the root hears once for each of its pieces that Post meets: two triggers make
  // two overlaps, the solid box one contact.
  EXPECT_EQ(hooks.triggerEnter, 2) << "both sensors";
  EXPECT_EQ(hooks.enter, 1) << "the solid box";
}

TEST_F(PhysicsTest, ColliderTurnedIntoATriggerEndsItsContactAndStartsAnOverlap) {
  GameObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  // A kinematic box stays at 0.5 when the floor stops being solid, so its underside remains on the
  // floor's top at y = 0 instead of falling through.
  box.GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto& hooks = box.AddComponent<HookRecorder>();
  Steps(3);
  ASSERT_EQ(hooks.enter, 1);
  floor.GetComponent<engine::Collider>()->SetIsTrigger(true);
  Steps(3);
  // The switch must end the contact and begin the overlap for the same pair of colliders, with
  // neither of them moved. The enter count stays at 1 because no new contact starts.
  EXPECT_EQ(hooks.exit, 1);
  EXPECT_EQ(hooks.triggerEnter, 1);
  EXPECT_EQ(hooks.enter, 1);
}

TEST_F(PhysicsTest, TriggerDisabledWhileOverlappingEndsTheOverlap) {
  GameObject& zone = Zone("Zone", {0, 0, 0});
  GameObject& box = Box("Box", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // The box has to hover inside the zone for the whole test, so that the zone's state alone starts
  // and ends the overlap.
  box.GetComponent<Rigidbody>()->SetUseGravity(false);
  auto& hooks = box.AddComponent<HookRecorder>();
  Steps(3);
  ASSERT_EQ(hooks.triggerEnter, 1);
  // The exit is looked for after the next step, not straight after this call.
  zone.SetActive(false);
  Steps(1);
  EXPECT_EQ(hooks.triggerExit, 1);
  zone.SetActive(true);
  Steps(2);
  // The box never left, yet a zone that comes back counts as newly entered, which makes this the
  // second enter.
  EXPECT_EQ(hooks.triggerEnter, 2);
}

}  // namespace
}  // namespace hwtest
