// Rigidbody::Teleport: the pose taken at once, velocities kept or cleared, no trail, and no
// velocity read from the jump.
#include <cmath>

#include "engine/core/engine.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

TEST_F(PhysicsTest, TeleportSetsThePoseAndKeepsOrClearsTheVelocities) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "velocities kept" : "velocities cleared");
    TestEngine e;
    GameObject& box = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
    Rigidbody& rb = *box.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({3, 0, 0});
    rb.SetAngularVelocity({0, 1, 0});
    e.Frames(5, 0.01);
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    rb.Teleport({50, 5, -2}, turn, keep);
    // At once, for the transform and for the simulation.
    EXPECT_LT(Vector3::Distance(box.transform().Position(), {50, 5, -2}), 1e-5f);
    EXPECT_LT(Vector3::Distance(rb.Position(), {50, 5, -2}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(rb.Rotation(), turn), 0.01f);
    e.Frames(1, 0.01);
    const float dx = keep ? 0.03f : 0.0f;
    EXPECT_NEAR(box.transform().Position().x, 50 + dx, 1e-3f);
    EXPECT_NEAR(box.transform().Position().y, 5, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, keep ? 3 : 0, 1e-3f);
    EXPECT_NEAR(rb.AngularVelocity().y, keep ? 1 : 0, 0.01f);
    EXPECT_LT(Quaternion::Angle(box.transform().Rotation(), turn), keep ? 1.0f : 0.01f);
  }
}

TEST_F(PhysicsTest, KinematicTeleportGainsNoVelocityFromTheJump) {
  // A kinematic paddle lands 20 m away, flush against a resting crate: read as one step's motion
  // the jump would be 2,000 m/s into it.
  Floor();
  GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Rigidbody& crateBody = *crate.GetComponent<Rigidbody>();
  GameObject& paddle = Box("Paddle", {-20, 0.5f, 0}, {1, 1, 1}, true);
  Rigidbody& paddleBody = *paddle.GetComponent<Rigidbody>();
  paddleBody.SetIsKinematic(true);
  // A kinematic body hanging under the paddle is carried along without a velocity either.
  GameObject& arm = Box("Arm", {-20, 2.5f, 0}, {0.2f, 0.2f, 0.2f}, true);
  arm.transform().SetParent(&paddle.transform(), true);
  arm.GetComponent<Rigidbody>()->SetIsKinematic(true);
  Steps(30);
  paddleBody.Teleport({-0.999f, 0.5f, 0}, Quaternion::Identity(), true);
  float fastest = 0;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    fastest = std::max(fastest, crateBody.Velocity().Magnitude());
  }
  EXPECT_LT(fastest, 0.5f);
  EXPECT_LT(paddleBody.Velocity().Magnitude(), 1e-3f);
  EXPECT_LT(arm.GetComponent<Rigidbody>()->Velocity().Magnitude(), 1e-3f);
  EXPECT_NEAR(arm.transform().Position().x, -0.999f, 1e-4f);

  // Moved on by its transform after the teleport, it pushes as a kinematic body does.
  for (int i = 0; i < 50; ++i) {
    paddle.transform().SetPosition(paddle.transform().Position() + Vector3{0.01f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(crate.transform().Position().x, 0.3f);
  EXPECT_NEAR(paddleBody.Velocity().x, 1, 0.05f);
}

TEST_F(PhysicsTest, InterpolatedBodyShowsNoTrailAfterATeleport) {
  GameObject& box = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  rb.SetVelocity({1, 0, 0});
  Steps(5);
  engine.Frames(1, 0.005);  // half a step: drawn between the last two poses
  rb.Teleport({40, 0, 0}, Quaternion::Identity(), true);
  for (int i = 0; i < 4; ++i) {
    engine.Frames(1, 0.005);
    EXPECT_GT(box.transform().Position().x, 39.99f) << "frame " << i << ": never drawn on the way";
  }
}

}  // namespace
}  // namespace hwtest
