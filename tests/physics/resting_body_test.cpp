// A body that has lain still for a while, and the collider on its own object, are passed over by
// the steps until something changes: every kind of change must still reach the simulation.
#include <functional>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

// Lets a box come to rest on the floor, makes one change to it and checks that the simulation
// responds. Each table row holds a change, the number of 10 ms frames to run after it and a check
// of the outcome. The loop gives every row its own engine, floor and box, so no change leaks into
// the next row, and confirms that the box is at rest before changing it.
struct RestingCase {
  const char* name;
  std::function<void(GameObject& box, Rigidbody& rb)> change;
  int steps;
  std::function<void(GameObject& box, Rigidbody& rb)> check;
};

TEST_F(PhysicsTest, ABodyAtRestNoticesEveryChange) {
  // Carries the second box from the last row's change to its check, which is why those two lambdas
  // capture by reference.
  GameObject* dropped = nullptr;
  const RestingCase cases[] = {
      {"scaled by hand",
       [](GameObject& box, Rigidbody&) {
         // The doubled box reaches half a unit into the floor and has to be pushed up until its
         // centre is at 1.
         box.transform().SetLocalScale({2, 2, 2});
       },
       150, [](GameObject& box, Rigidbody&) { EXPECT_NEAR(box.transform().Position().y, 1.0f, 0.02f); }},
      {"collider centre raised",
       [](GameObject& box, Rigidbody&) {
         // The collider's underside now sits level with the object's origin, so the box sinks from
         // 0.5 to 0.
         box.GetComponent<engine::BoxCollider>()->SetCenter({0, 0.5f, 0});
       },
       150, [](GameObject& box, Rigidbody&) { EXPECT_NEAR(box.transform().Position().y, 0.0f, 0.02f); }},
      {"turned into a trigger",
       [](GameObject& box, Rigidbody&) { box.GetComponent<engine::BoxCollider>()->SetIsTrigger(true); }, 60,
       [](GameObject& box, Rigidbody&) {
         EXPECT_LT(box.transform().Position().y, 0.0f) << "falls through the floor";
         EXPECT_GE(box.GetComponent<HookRecorder>()->triggerEnter, 1) << "and overlaps it";
       }},
      {"given drag",
       [](GameObject&, Rigidbody& rb) {
         // Without gravity nothing presses the box onto the floor, so drag alone slows it. One
         // step of 0.01 s gives 10 / (1 + 5 * 0.01) = 9.524; the tolerance is tight enough to tell
         // this from 10 * (1 - 0.05) = 9.5.
         rb.SetUseGravity(false);
         rb.SetDrag(5);
         rb.SetVelocity({10, 0, 0});
       },
       1, [](GameObject&, Rigidbody& rb) { EXPECT_NEAR(rb.Velocity().x, 10 / (1 + 0.05f), 1e-3f); }},
      {"given angular drag",
       [](GameObject&, Rigidbody& rb) {
         rb.SetUseGravity(false);
         rb.SetAngularDrag(5);
         rb.SetAngularVelocity({0, 4, 0});
       },
       1, [](GameObject&, Rigidbody& rb) { EXPECT_NEAR(rb.AngularVelocity().y, 4 / (1 + 0.05f), 1e-3f); }},
      {"made kinematic and carried",
       [](GameObject& box, Rigidbody& rb) {
         // Were the body still dynamic, it would fall more than a metre from y = 2 in these 50
         // frames.
         rb.SetIsKinematic(true);
         box.transform().SetPosition({3, 2, 0});
       },
       50,
       [](GameObject&, Rigidbody& rb) {
         EXPECT_LT(Vector3::Distance(rb.Position(), {3, 2, 0}), 1e-4f) << "stays where it was put";
       }},
      {"moved by hand",
       [](GameObject& box, Rigidbody&) {
         box.transform().SetPosition({5, 3, 0});
       },
       150,
       [](GameObject& box, Rigidbody&) {
         EXPECT_LT(Vector3::Distance(box.transform().Position(), {5, 0.5f, 0}), 0.02f);
       }},
      {"its body taken away",
       [&](GameObject&, Rigidbody& rb) {
         // The body must not be used from here on, so the check leaves that parameter unnamed and
         // looks only at the boxes.
         engine::Destroy(&rb);
         dropped = &Box("Dropped", {0, 3, 0}, {1, 1, 1}, true);
       },
       150,
       [&](GameObject& box, Rigidbody&) {
         EXPECT_EQ(box.GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
         // What is left is a static block: a box dropped on it comes to rest on top.
         EXPECT_NEAR(dropped->transform().Position().y, 1.5f, 0.02f);
       }},
  };
  for (const RestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Floor() and Box(), which take no engine: their objects have to belong to
    // the one that e.Frames advances.
    TestEngine e;
    Floor();
    GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
    box.AddComponent<HookRecorder>();
    Rigidbody& rb = *box.GetComponent<Rigidbody>();
    e.Frames(100, 0.01);
    ASSERT_LT(rb.Velocity().Magnitude(), 1e-3f) << "at rest before the change";
    // The collider still knows its body while both lie still.
    EXPECT_EQ(box.GetComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);
    c.change(box, rb);
    e.Frames(c.steps, 0.01);
    c.check(box, rb);
  }
}

}  // namespace
}  // namespace hwtest
