// A collider without a body, moved by its transform: it reaches triggers and contacts after the
// move, also against bodies that have fallen asleep.
#include "engine/core/engine.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

TEST_F(PhysicsTest, MovedTriggerAndGateReachASleepingBody) {
  Floor();
  GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto& crateHooks = crate.AddComponent<HookRecorder>();
  Rigidbody& crateBody = *crate.GetComponent<Rigidbody>();
  // A camera's trigger: a child of a plain object that the level moves.
  GameObject& rig = GameObject::Create("Rig");
  rig.transform().SetPosition({0, 0.8f, 10});
  GameObject& sensor = Box("Sensor", {0, 0.8f, 10}, {0.5f, 0.5f, 0.5f}, false);
  sensor.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  sensor.transform().SetParent(&rig.transform(), true);
  auto& sensorHooks = sensor.AddComponent<HookRecorder>();
  GameObject& gate = Box("Gate", {-10, 0.5f, 0}, {1, 2, 2}, false);
  Steps(300);
  ASSERT_TRUE(crateBody.IsSleeping());

  rig.transform().SetPosition({0, 0.8f, 0});  // in one jump, onto the crate
  Steps(1);
  EXPECT_EQ(sensorHooks.triggerEnter, 1);
  EXPECT_EQ(crateHooks.triggerEnter, 1);
  EXPECT_TRUE(crateBody.IsSleeping()) << "a trigger wakes nothing";
  Steps(5);
  EXPECT_EQ(sensorHooks.triggerExit, 0) << "at rest over a sleeping body it stays";
  EXPECT_GE(sensorHooks.triggerStay, 5);
  rig.transform().SetPosition({0, 0.8f, 10});
  Steps(1);
  EXPECT_EQ(sensorHooks.triggerExit, 1);
  EXPECT_EQ(crateHooks.triggerExit, 1);

  // The gate slides in from the side: the crate wakes, is pushed and hears of the contact.
  for (int i = 0; i < 125; ++i) {
    gate.transform().SetPosition(gate.transform().Position() + Vector3{0.075f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(crate.transform().Position().x, 0.1f);
  ASSERT_FALSE(crateHooks.log.empty());
  bool gateContact = false;
  for (const std::string& line : crateHooks.log) gateContact = gateContact || line == "enter Gate";
  EXPECT_TRUE(gateContact);
  // Back at rest the gate is a static piece again: the crate settles against it and sleeps.
  Steps(400);
  EXPECT_TRUE(crateBody.IsSleeping());
}

}  // namespace
}  // namespace hwtest
