// Rigid bodies under gravity, forces, drag, constraints, kinematic motion, pauses and replays.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

// Checks every step of the fall against the closed form, then only the resting state, since the
// formula holds just until contact.
TEST_F(PhysicsTest, DroppedBallFollowsTheAnalyticFallUntilItLands) {
  Floor();
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 5, 0});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  Rigidbody& rb = ball.AddComponent<Rigidbody>();
  rb.SetAngularDrag(0);
  // Semi-implicit Euler, as Bullet integrates: y_n = y0 - g·dt²·n(n+1)/2.
  const double g = 9.81, dt = 0.01;
  int n = 0;
  // Stops right before the landing: after 95 steps the centre is at 5 − 0.000981 × 4560 = 0.527,
  // still above the radius of 0.5, while a 96th step would put it at 0.432, inside the floor.
  for (; n < 95; ++n) {
    Steps(1);
    double k = n + 1;
    double expected = 5 - g * dt * dt * k * (k + 1) / 2;
    ASSERT_NEAR(ball.transform().Position().y, expected, 1e-3) << "step " << k;
    ASSERT_NEAR(rb.Velocity().y, -g * dt * k, 1e-3);
  }
  // Landed and at rest on the floor after a while.
  Steps(200);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb.Velocity().Magnitude(), 0, 0.05f);
}

// Covers both ways of stopping the simulation, a fixed step of zero and a time scale of zero, with
// a force left waiting through both.
TEST_F(PhysicsTest, StepZeroAndTimeScaleZeroLeaveEverythingInPlace) {
  Floor();
  GameObject& box = Box("Box", {0, 3, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  rb.SetVelocity({1, 0, 0});
  Steps(1);
  Vector3 p = box.transform().Position();
  Vector3 v = rb.Velocity();
  rb.AddForce({0, 1000, 0});
  engine->clock().fixedDeltaTime = 0;
  Steps(20);
  // Compared exactly, with no tolerance: a paused step must not integrate even a tiny amount.
  EXPECT_EQ(box.transform().Position(), p);
  EXPECT_EQ(rb.Velocity(), v);
  engine->clock().fixedDeltaTime = 0.01;
  engine->clock().timeScale = 0;
  Steps(20);
  EXPECT_EQ(box.transform().Position(), p);
  // The force added while paused still acts, once, at the first step after the pause.
  engine->clock().timeScale = 1;
  Steps(1);
  // The mass is 1, so the one step adds (1000 − 9.81) × 0.01 = 9.90 m/s. A force dropped during
  // the pause would leave only gravity's −0.098.
  EXPECT_NEAR(rb.Velocity().y, v.y + (1000 - 9.81f) * 0.01f, 1e-3f);
}

// Both bodies have mass 2, so 10 N over one step of 0.01 s gives 10 / 2 × 0.01 = 0.05 m/s. Gravity
// and angular drag are off to leave the force as the only influence.
TEST_F(PhysicsTest, ForcesAreMassDependentForOneStepAndRelativeForcesUseLocalAxes) {
  GameObject& a = Box("A", {0, 10, 0}, {1, 1, 1}, true, 2);
  GameObject& b = Box("B", {5, 10, 0}, {1, 1, 1}, true, 2);
  b.transform().SetRotation(Quaternion::AngleAxis(90, {0, 1, 0}));  // local +x is world -z
  Rigidbody& ra = *a.GetComponent<Rigidbody>();
  Rigidbody& rbb = *b.GetComponent<Rigidbody>();
  ra.SetUseGravity(false);
  rbb.SetUseGravity(false);
  ra.SetAngularDrag(0);
  rbb.SetAngularDrag(0);
  Steps(1);
  ra.AddForce({10, 0, 0});
  rbb.AddRelativeForce({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(ra.Velocity().x, 10 / 2.0f * 0.01f, 1e-5f);
  EXPECT_NEAR(rbb.Velocity().z, -10 / 2.0f * 0.01f, 1e-5f);
  Steps(5);  // no force any more: the velocity stays
  EXPECT_NEAR(ra.Velocity().x, 0.05f, 1e-5f);
  // A velocity change ignores the mass and acts at once: the check follows without a step and
  // expects 3, not 1.5.
  ra.AddForce({0, 3, 0}, engine::ForceMode::VelocityChange);
  EXPECT_NEAR(ra.Velocity().y, 3, 1e-5f);
}

TEST_F(PhysicsTest, DragGravityToggleAndFrozenRotation) {
  GameObject& a = Box("A", {0, 10, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *a.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetDrag(5);  // far above 1: must damp, not zero, the velocity
  rb.SetVelocity({10, 0, 0});
  Steps(1);
  // The velocity is divided by 1 + drag × dt, so 10 becomes 10 / 1.05 = 9.524. The tolerance is
  // tight enough to tell this from multiplying by 1 − drag × dt, which gives 9.5. Bullet's own
  // damping is limited to 0..1 and stops a body at 1, so a drag of 5 can't be passed to it as it
  // is.
  EXPECT_NEAR(rb.Velocity().x, 10 / (1 + 0.05f), 1e-3f);
  EXPECT_NEAR(a.transform().Position().y, 10, 1e-6f);
  rb.SetUseGravity(true);
  rb.SetDrag(0);
  Steps(1);
  // One step of gravity adds −0.0981 m/s.
  EXPECT_LT(rb.Velocity().y, -0.09f);

  rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
  rb.SetAngularVelocity({3, 3, 3});
  // Spin and torque act about all three axes, so a constraint that failed on x or z would tilt the
  // up vector, while y must keep turning.
  rb.AddTorque({50, 50, 50});
  Steps(10);
  Quaternion q = a.transform().Rotation();
  Vector3 up = q * Vector3::Up();
  EXPECT_NEAR(up.y, 1, 1e-4f) << "only turns about y";
  EXPECT_GT(std::fabs(rb.AngularVelocity().y), 0.5f);
}

TEST_F(PhysicsTest, BodyTurnsAboutItsCentreOfMass) {
  // A box whose collider sits 1 m to the side of the object's origin.
  auto spin = [&](bool comAtOrigin) {
    // Spins one box for a second and returns where its origin ends up. Without an explicit centre
    // of mass, the body takes the collider's centre, (1, 0, 0).
    GameObject& o = GameObject::Create("Spinner");
    o.transform().SetPosition({0, 10, 0});
    o.AddComponent<engine::BoxCollider>().SetCenter({1, 0, 0});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    if (comAtOrigin) rb.SetCenterOfMass({0, 0, 0});
    Steps(1);
    EXPECT_EQ(rb.CenterOfMass(), (comAtOrigin ? Vector3{0, 0, 0} : Vector3{1, 0, 0}));
    rb.SetAngularVelocity({0, 3.14159265f, 0});  // half a turn a second
    // 100 steps of 0.01 s at π radians a second make half a turn. About x = 1, the origin goes
    // from 0 to the opposite side at 2; about itself it stays at 0.
    Steps(100);
    Vector3 p = o.transform().Position();
    // The next spinner starts in the same place, so this one is taken out to keep the two from
    // colliding.
    o.SetActive(false);
    return p;
  };
  Vector3 aboutCollider = spin(false);
  EXPECT_NEAR(aboutCollider.x, 2, 0.02f) << "the origin swings round the box's centre";
  Vector3 aboutOrigin = spin(true);
  EXPECT_NEAR(aboutOrigin.x, 0, 0.02f);
  EXPECT_NEAR(aboutOrigin.y, 10, 1e-4f);
}

// The pusher is moved through its transform by 0.02 m before each step, 150 times, which takes it
// from −3 to 0. Its front face then stands at 0.5, so the box, half a metre from centre to face,
// must have been pushed to about 1.
TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  GameObject& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, true, 1);
  Rigidbody& prb = *pusher.GetComponent<Rigidbody>();
  prb.SetIsKinematic(true);
  Floor();
  GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true, 1);
  Steps(20);
  for (int i = 0; i < 150; ++i) {
    pusher.transform().SetPosition(pusher.transform().Position() + Vector3{0.02f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().Position().x, 0, 1e-4f) << "the simulation never moves a kinematic body";
  // Gravity doesn't act on a kinematic body either, so its height is unchanged.
  EXPECT_NEAR(pusher.transform().Position().y, 0.5f, 1e-6f);
  EXPECT_GT(box.transform().Position().x, 0.9f) << "pushed ahead";
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
  GameObject& box = Box("Box", {0, 10, 0}, {1, 1, 1}, true);
  Steps(10);
  box.transform().SetPosition({100, 50, 0});
  Steps(1);
  EXPECT_NEAR(box.transform().Position().x, 100, 1e-4f);
  // The tolerance leaves room for the fall during this one step: at most 11 × 0.0981 m/s × 0.01 s,
  // about 0.011 m.
  EXPECT_NEAR(box.transform().Position().y, 50, 0.02f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenGivenAVelocityOrAForce) {
  Floor();
  GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  Steps(400);
  // The body must really be asleep here, or the checks after it would pass without any waking.
  ASSERT_TRUE(rb.IsSleeping());
  rb.SetVelocity({0, 5, 0});
  Steps(5);
  // Five steps at about 5 m/s lift the box by some 0.23 m, to about 0.73.
  EXPECT_GT(box.transform().Position().y, 0.6f);
  Steps(400);
  ASSERT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 2000, 0});
  Steps(1);
  // 2000 N on mass 1 for one step gives about 20 m/s; a force that failed to wake the body would
  // leave it at 0.
  EXPECT_GT(rb.Velocity().y, 1);
}

TEST_F(PhysicsTest, InterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
  GameObject& box = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  rb.SetVelocity({1, 0, 0});
  Steps(3);
  Vector3 simulated = rb.Position();
  // Half a step of time: no step runs, the drawn pose lies half a step behind the simulation.
  engine.Frames(1, 0.005);
  // At 1 m/s the last two steps lie 0.01 m apart, so halfway between them is 0.005 m behind the
  // newer one.
  EXPECT_NEAR(box.transform().Position().x, simulated.x - 0.005f, 1e-4f);
  // The body's own position stays the simulated one; only the transform carries the interpolated
  // pose.
  EXPECT_EQ(rb.Position(), simulated);
  engine.Frames(1, 0.005);  // completes the step
  EXPECT_NEAR(rb.Position().x, simulated.x + 0.01f, 1e-4f);
}

// FNV-1a over the raw bytes of every pose.
std::uint64_t HashPoses(const std::vector<GameObject*>& objects) {
  // The result depends on the order of the objects as well as on their poses, so both runs must
  // list them alike.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    std::uint32_t bits;
    // Takes the float's exact bits, so values that compare equal, such as 0 and −0, still hash
    // differently.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (GameObject* o : objects) {
    Vector3 p = o->transform().Position();
    Quaternion q = o->transform().Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  }
  return h;
}

// Builds a leaning column of boxes and balls, drops it and hashes the result. Each run has its own
// engine, which lives until the hash is taken, so the object pointers stay valid.
std::uint64_t RunPile() {
  TestEngine e;
  std::vector<GameObject*> objects;
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
  for (int i = 0; i < 40; ++i) {
    GameObject& o = GameObject::Create("Box");
    // Heights rise by 1.1 from 1.0 to 43.9, while the small sideways offsets and varied turns make
    // the column collapse through many uneven contacts, where any difference between runs would
    // grow.
    o.transform().SetPosition({0.13f * static_cast<float>(i % 5), 1.0f + 1.1f * static_cast<float>(i), 0.07f * static_cast<float>(i % 3)});
    o.transform().SetRotation(Quaternion::Euler(7.0f * static_cast<float>(i), 3.0f * static_cast<float>(i), 0));
    if (i % 2) o.AddComponent<engine::BoxCollider>().SetSize({1, 0.5f, 1});
    else o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    o.AddComponent<Rigidbody>();
    objects.push_back(&o);
  }
  e.Frames(300, 0.01);
  return HashPoses(objects);
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
  std::uint64_t first = RunPile();
  std::uint64_t second = RunPile();
  // Hashes are compared instead of positions within a tolerance, because a replay must not drift
  // by even one bit.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace hwtest
