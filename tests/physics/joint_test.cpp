// Configurable joints: welding to the world, drives towards a target rotation, joints added and
// destroyed at run time, and a chain of bodies that must stay together.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/configurable_joint.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::JointDrive;

void LockAll(ConfigurableJoint& j) {
  for (int i = 0; i < 6; ++i) j.SetMotion(i, ConfigurableJointMotion::Locked);
}

TEST_F(PhysicsTest, LockedJointWithoutConnectedBodyWeldsTheBodyToTheWorld) {
  GameObject& box = Box("Foot", {1, 4, 2}, {0.5f, 0.5f, 0.5f}, true);
  box.transform().SetRotation(Quaternion::AngleAxis(30, {0, 0, 1}));
  Rigidbody& rb = *box.GetComponent<Rigidbody>();
  Steps(5);  // falling a little first
  Vector3 p = box.transform().Position();
  Quaternion q = box.transform().Rotation();
  auto& joint = box.AddComponent<ConfigurableJoint>();
  LockAll(joint);
  Steps(1);
  Vector3 held = box.transform().Position();
  EXPECT_LT(Vector3::Distance(held, p), 0.01f) << "held where it was when the joint came";
  rb.AddForce({300, 0, 0});
  rb.AddTorque({0, 50, 0});
  Steps(200);
  EXPECT_LT(Vector3::Distance(box.transform().Position(), held), 0.01f);
  EXPECT_LT(Quaternion::Angle(box.transform().Rotation(), q), 1.0f);

  // Destroyed: it stops acting at the end of the frame and the body falls.
  engine::Destroy(&joint);
  Steps(50);
  EXPECT_LT(box.transform().Position().y, held.y - 1);
}

TEST_F(PhysicsTest, FreshJointHoldsNothingUntilItsMotionsAreLocked) {
  GameObject& box = Box("Pelvis", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true);
  box.AddComponent<ConfigurableJoint>();
  Steps(50);
  EXPECT_LT(box.transform().Position().y, 4) << "falls: every motion is free";
}

TEST_F(PhysicsTest, SlerpDriveTurnsTheBodyTowardsItsTarget) {
  GameObject& arm = GameObject::Create("Arm");
  arm.transform().SetPosition({0, 5, 0});
  auto& cap = arm.AddComponent<engine::CapsuleCollider>();
  cap.SetRadius(0.1f);
  cap.SetHeight(1);
  cap.SetCenter({0, -0.5f, 0});
  Rigidbody& rb = arm.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  auto& joint = arm.AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  joint.SetRotationDriveMode(engine::RotationDriveMode::Slerp);
  Steps(2);
  Quaternion start = arm.transform().Rotation();
  Quaternion target = Quaternion::AngleAxis(60, Vector3{0, 0, 1});
  joint.SetTargetRotation(target);
  joint.SetSlerpDrive(JointDrive{0, 0, 0});
  Steps(50);
  EXPECT_LT(Quaternion::Angle(arm.transform().Rotation(), start), 0.5f) << "no drive: no turn";

  joint.SetSlerpDrive(JointDrive{2000, 50, 1000});
  float previous = Quaternion::Angle(arm.transform().Rotation(), target);
  Steps(10);
  EXPECT_LT(Quaternion::Angle(arm.transform().Rotation(), target), previous - 5) << "turning towards the target";
  Steps(200);
  EXPECT_LT(Quaternion::Angle(arm.transform().Rotation(), target), 3.0f);
  EXPECT_LT(Vector3::Distance(arm.transform().Position(), {0, 5, 0}), 0.02f) << "the anchor holds";

  // A weak cap cannot hold against gravity's pull on the arm sideways.
  rb.SetUseGravity(true);
  joint.SetTargetRotation(Quaternion::AngleAxis(90, Vector3{0, 0, 1}));
  joint.SetSlerpDrive(JointDrive{2000, 50, 0.01f});
  Steps(300);
  Vector3 down = arm.transform().Rotation() * Vector3::Down();
  EXPECT_LT(down.y, -0.95f) << "hangs down: the drive is capped";
}

TEST_F(PhysicsTest, AngularXDriveTurnsOnlyAboutTheJointAxis) {
  GameObject& wheel = Box("Wheel", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true);
  Rigidbody& rb = *wheel.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  auto& joint = wheel.AddComponent<ConfigurableJoint>();
  joint.SetRotationDriveMode(engine::RotationDriveMode::XYAndZ);
  joint.SetAngularXDrive(JointDrive{500, 20, 1000});
  joint.SetTargetRotation(Quaternion::AngleAxis(45, {1, 0, 0}));
  Steps(200);
  EXPECT_LT(Quaternion::Angle(wheel.transform().Rotation(), Quaternion::AngleAxis(45, {1, 0, 0})), 3.0f);
}

TEST_F(PhysicsTest, ADriveLeavesLockedAxesLocked) {
  // An elbow turns about its joint axis only. A strong slerp drive aimed partly across the locked
  // axes must turn it about the free one and not bend the lock, also with both arms dynamic.
  auto capsule = [](const char* name, Vector3 at) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    auto& cap = o.AddComponent<engine::CapsuleCollider>();
    cap.SetRadius(0.1f);
    cap.SetHeight(1);
    cap.SetCenter({0, -0.5f, 0});
    o.AddComponent<Rigidbody>();
    return o;
  };
  GameObject& upper = capsule("Upper", {0, 6, 0});
  GameObject& fore = capsule("Fore", {0, 5, 0});
  auto& shoulder = upper.AddComponent<ConfigurableJoint>();
  for (int i = 0; i < 3; ++i) shoulder.SetMotion(i, ConfigurableJointMotion::Locked);
  auto& elbow = fore.AddComponent<ConfigurableJoint>();
  elbow.SetConnectedBody(upper.GetComponent<Rigidbody>());
  LockAll(elbow);
  elbow.SetAngularXMotion(ConfigurableJointMotion::Free);
  elbow.SetRotationDriveMode(engine::RotationDriveMode::Slerp);
  elbow.SetSlerpDrive(JointDrive{20000, 200, 5000});
  Steps(2);
  elbow.SetTargetRotation(Quaternion::AngleAxis(80, Vector3{1, 1, 1}));
  Steps(300);
  Vector3 foreAxis = fore.transform().Rotation() * Vector3::Right();
  Vector3 upperAxis = upper.transform().Rotation() * Vector3::Right();
  EXPECT_GT(Vector3::Dot(foreAxis, upperAxis), 0.996f) << "the elbow's axis stays with the upper arm's (under 5 degrees)";
}

// A joint's rest pose is the bodies' relative pose when it was made. Taking a body out of Bullet
// and back (a layer change, a kept object's level being unloaded) must not make a new one.
TEST(PhysicsJoints, RestPoseSurvivesALayerChangeAndALevelUnload) {
  for (bool load : {false, true}) {
    TestEngine e;
    if (load) e.LoadSceneText(R"({"objects": []})");
    GameObject& wheel = GameObject::Create("Wheel");
    wheel.transform().SetPosition({0, 5, 0});
    wheel.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Rigidbody& rb = wheel.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& joint = wheel.AddComponent<ConfigurableJoint>();
    for (int i = 0; i < 3; ++i) joint.SetMotion(i, ConfigurableJointMotion::Locked);
    joint.SetRotationDriveMode(engine::RotationDriveMode::Slerp);
    if (load) engine::DontDestroyOnLoad(wheel);
    e.Frames(2, 0.01);
    const Quaternion rest = wheel.transform().Rotation();
    // Turned by 60 degrees about X, then still.
    rb.SetAngularVelocity({60 * 3.14159265f / 180 / 0.5f, 0, 0});
    e.Frames(50, 0.01);
    rb.SetAngularVelocity({});
    e.Frames(1, 0.01);
    ASSERT_GT(Quaternion::Angle(wheel.transform().Rotation(), rest), 50.0f) << load;
    if (load) {
      e.LoadSceneText(R"({"objects": []})");
    } else {
      wheel.SetLayer(3);
    }
    e.Frames(2, 0.01);
    // Driven back to the rest pose: the original one, not the pose it had when it was re-added.
    joint.SetSlerpDrive(JointDrive{2000, 50, 1000});
    e.Frames(300, 0.01);
    EXPECT_LT(Quaternion::Angle(wheel.transform().Rotation(), rest), 3.0f) << (load ? "level unload" : "layer change");
  }
}

// A kept body jointed to a body of the level being unloaded: the level's body goes with its level
// and the joint lets go of it (with no connected body it holds to the world, as a fresh one does).
TEST_F(PhysicsTest, JointToABodyOfAnUnloadedLevelEnds) {
  engine.LoadSceneText(R"({"objects": []})");
  GameObject& post = Box("Post", {0, 6, 0}, {0.2f, 0.2f, 0.2f}, true);
  post.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& hanger = Box("Hanger", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto& joint = hanger.AddComponent<ConfigurableJoint>();
  LockAll(joint);
  joint.SetConnectedBody(post.GetComponent<Rigidbody>());
  engine::DontDestroyOnLoad(hanger);
  Steps(20);
  EXPECT_NEAR(hanger.transform().Position().y, 5, 0.01f) << "held by the post";
  engine.LoadSceneText(R"({"objects": []})");
  Steps(50);
  EXPECT_FALSE(joint.ConnectedBody()) << "the post went with its level";
  EXPECT_NEAR(hanger.transform().Position().y, 5, 0.01f);
  engine::Destroy(&joint);
  Steps(50);
  EXPECT_LT(hanger.transform().Position().y, 4) << "no joint left: it falls";
}

// A chain of capsules (twelve is ragdoll-sized), 100 steps a second, hung from the world at one end.
std::vector<GameObject*> Chain(int count, JointDrive drive) {
  Rigidbody* previous = nullptr;
  std::vector<GameObject*> links;
  for (int i = 0; i < count; ++i) {
    GameObject& link = GameObject::Create("Link");
    link.transform().SetPosition({0.5f * static_cast<float>(i), 8, 0});
    auto& cap = link.AddComponent<engine::CapsuleCollider>();
    cap.SetDirection(0);
    cap.SetRadius(0.1f);
    cap.SetHeight(0.5f);
    cap.SetCenter({0.25f, 0, 0});
    Rigidbody& rb = link.AddComponent<Rigidbody>();
    auto& j = link.AddComponent<ConfigurableJoint>();
    if (previous) j.SetConnectedBody(previous);
    for (int axis = 0; axis < 3; ++axis) j.SetMotion(axis, ConfigurableJointMotion::Locked);
    j.SetAngularXMotion(ConfigurableJointMotion::Limited);
    j.SetAngularXLimits(-30, 30);
    j.SetAngularYMotion(ConfigurableJointMotion::Limited);
    j.SetAngularYLimit(60);
    j.SetAngularZMotion(ConfigurableJointMotion::Limited);
    j.SetAngularZLimit(80);
    j.SetSlerpDrive(drive);
    previous = &rb;
    links.push_back(&link);
  }
  return links;
}

float WorstGap(const std::vector<GameObject*>& links) {
  float worst = 0;
  for (size_t i = 1; i < links.size(); ++i)
    worst = std::max(worst, Vector3::Distance(links[i]->transform().Position(),
                                              links[i - 1]->transform().TransformPoint({0.5f, 0, 0})));
  return worst;
}

TEST(PhysicsJoints, RagdollSizedChainStaysTogetherWithoutGainingEnergy) {
  for (JointDrive drive : {JointDrive{0, 0, 0}, JointDrive{300, 10, 200}}) {
    TestEngine e;
    auto links = Chain(12, drive);
    float worstGap = 0, worstGain = 0;
    for (int i = 0; i < 400; ++i) {
      e.Frames(1, 0.01);
      worstGap = std::max(worstGap, WorstGap(links));
      // Kinetic energy never exceeds the potential energy given up (the drives only pull back).
      float kinetic = 0, released = 0;
      for (GameObject* l : links) {
        float v = l->GetComponent<Rigidbody>()->Velocity().Magnitude();
        kinetic += 0.5f * v * v;
        released += 9.81f * (8 - l->transform().Position().y);
      }
      worstGain = std::max(worstGain, kinetic - released);
    }
    EXPECT_LT(worstGap, 0.1f) << drive.positionSpring;
    EXPECT_LT(worstGain, 0.05f * 9.81f * 12 * 3) << drive.positionSpring;
  }
}

TEST_F(PhysicsTest, StiffDrivesHoldAChainOutAgainstGravity) {
  auto links = Chain(3, JointDrive{20000, 200, 5000});
  Steps(300);
  EXPECT_LT(WorstGap(links), 0.05f);
  // Each joint holds its rest pose, give or take a little sag: the arm stays out.
  EXPECT_GT(links.back()->transform().Position().y, 7.8f);
  for (GameObject* l : links) EXPECT_LT(l->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
}

TEST_F(PhysicsTest, ABodyTakenOutOfAChainTakesOnlyItsOwnJointsAndBringsThemBack) {
  auto links = Chain(4, JointDrive{20000, 200, 5000});
  Steps(100);
  // A middle link switched to kinematic and back, again and again: its two joints leave with it
  // and come back with their rest pose; the joints of the other links stay.
  Rigidbody& middle = *links[1]->GetComponent<Rigidbody>();
  for (int i = 0; i < 3; ++i) {
    middle.SetIsKinematic(true);
    Steps(5);
    middle.SetIsKinematic(false);
    Steps(30);
  }
  EXPECT_LT(WorstGap(links), 0.05f);
  EXPECT_GT(links.back()->transform().Position().y, 7.8f);

  // The last link goes with its body and joint; the link it hung from switches as the middle did.
  engine::Destroy(links.back());
  links.pop_back();
  Steps(1);
  Rigidbody& last = *links.back()->GetComponent<Rigidbody>();
  last.SetIsKinematic(true);
  Steps(5);
  last.SetIsKinematic(false);
  Steps(100);
  EXPECT_LT(WorstGap(links), 0.05f);
  EXPECT_GT(links.back()->transform().Position().y, 7.8f);
  for (GameObject* l : links) EXPECT_LT(l->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
}

}  // namespace
}  // namespace hwtest
