// The joint-driven flipper rig in a real physics scene driven by Space presses: clinch and release,
// the spin while released, feet welded to the world only after the real-time delay, and the limp
// and stiff switches of the pelvis joint.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "ozk_vantrel/ragdoll/flipper.h"
#include "rilv_utils/time_manager.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::JointDrive;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using Ozk::Vantrel::Ragdoll::Flipper;

// A legged rig standing on a floor: pelvis held upright by a joint against the world, thighs on the
// pelvis (hip joints), shins on the thighs (knee joints), feet welded to the shins.
std::string Leg(const std::string& side, float x) {
  const std::string drive = R"("rotationDriveMode": "XYAndZ", "angularXDrive": [400, 20, 1e6], "angularYZDrive": [400, 20, 1e6])";
  const std::string locked = R"("xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked")";
  const std::string xs = std::to_string(x);
  return R"({"name": ")" + side + R"(Thigh", "position": [)" + xs + R"(, 0.75, 0], "components": [
      {"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [0.12, 0.36, 0.12]},
      {"type": "ConfigurableJoint", "connectedBody": "Rig/Pelvis", "anchor": [0, 0.18, 0], )" + locked + ", " + drive + R"(}]},
    {"name": ")" + side + R"(Shin", "position": [)" + xs + R"(, 0.38, 0], "components": [
      {"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [0.1, 0.36, 0.1]},
      {"type": "ConfigurableJoint", "connectedBody": "Rig/)" + side + R"(Thigh", "anchor": [0, 0.18, 0], )" + locked + ", " + drive + R"(}]},
    {"name": ")" + side + R"(Foot", "position": [)" + xs + R"(, 0.1, 0.04], "components": [
      {"type": "Rigidbody", "mass": 0.5}, {"type": "BoxCollider", "size": [0.12, 0.08, 0.24]},
      {"type": "ConfigurableJoint", "connectedBody": "Rig/)" + side + R"(Shin", )" + locked +
         R"(, "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked"}]})";
}

std::string RigScene(const std::string& flipperExtra = "") {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Rig", "components": [{"type": "Flipper",
       "_leftHip": "Rig/LeftThigh", "_rightHip": "Rig/RightThigh", "_leftKnee": "Rig/LeftShin", "_rightKnee": "Rig/RightShin",
       "_hipJoint": "Rig/Pelvis", "_pelvisRB": "Rig/Pelvis", "_leftFootRB": "Rig/LeftFoot", "_rightFootRB": "Rig/RightFoot",
       "_leftHipGoal0": [0.5, 0, 0, 0.866], "_rightHipGoal0": [0.5, 0, 0, 0.866],
       "_leftKneeGoal0": [-0.7, 0, 0, 0.714], "_rightKneeGoal0": [-0.7, 0, 0, 0.714],
       "_jump": [0, 9, 1], "_angularVelocity": [6, 0, 0])" + flipperExtra + R"(}],
     "children": [
      {"name": "Pelvis", "position": [0, 1.0, 0], "components": [
        {"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider", "size": [0.34, 0.2, 0.2]},
        {"type": "ConfigurableJoint", "slerpDrive": [300, 30, 1e6]}]},
      )" + Leg("Left", -0.09f) + ",\n" + Leg("Right", 0.09f) + R"(
    ]}
  ]})";
}

class FlipperTest : public compstest::CompsTest {
 protected:
  void SetUp() override {
    Load(RigScene());
    Frame();
  }
  Flipper& F() { return Get<Flipper>("Rig"); }
  Rigidbody& Pelvis() { return Get<Rigidbody>("Rig/Pelvis"); }
  ConfigurableJoint& Hip(const std::string& side) { return Get<ConfigurableJoint>("Rig/" + side + "Thigh"); }
  // Presses and lets go of Space in the next frames.
  void Tap() { Play("0 down space\n0.001 up space\n", 2 / 60.0); }
};

void ExpectQuat(Quaternion q, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(q.x, x);
  EXPECT_FLOAT_EQ(q.y, y);
  EXPECT_FLOAT_EQ(q.z, z);
  EXPECT_FLOAT_EQ(q.w, w);
}

TEST_F(FlipperTest, FirstPressClinchesToTheStoredGoalsWithoutSpinning) {
  EXPECT_TRUE(F().FootLock()) << "the feet may not stick before the first release";
  Tap();
  EXPECT_TRUE(F().IsClinched());
  EXPECT_TRUE(F().Pressed());
  // Stored as given, not normalised.
  ExpectQuat(Hip("Left").TargetRotation(), 0.5f, 0, 0, 0.866f);
  ExpectQuat(Get<ConfigurableJoint>("Rig/RightShin").TargetRotation(), -0.7f, 0, 0, 0.714f);
  Run(0.5);
  EXPECT_LT(Pelvis().AngularVelocity().Magnitude(), 3.0f) << "no spin is imposed while clinched";
  // The folding legs lower the pelvis: the drives act in the physics.
  EXPECT_LT(Pelvis().Position().y, 0.98f);
}

TEST_F(FlipperTest, ReleaseThrowsThePelvisAndSpinsItInEveryFrameUntilTheNextClinch) {
  Tap();
  Run(0.3);
  hwtest::LogCapture log;
  Play("0 down space\n", 1 / 60.0);  // the release frame: no foot joints to destroy, no complaint
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(F().IsClinched());
  EXPECT_EQ(Pelvis().Velocity(), Vector3(0, 9, 1)) << "_jump becomes the velocity in the release frame";
  ExpectQuat(Hip("Left").TargetRotation(), 0, 0, 0, 0);
  EXPECT_EQ(Get<ConfigurableJoint>("Rig/Pelvis").SlerpDrive(), (JointDrive{1000, 0, 1e6f}));
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_EQ(Pelvis().AngularVelocity(), Vector3(6, 0, 0)) << "frame " << i;
  }
  EXPECT_GT(Pelvis().Position().y, 1.1f) << "the rig left the floor";
  Play("0 up space\n0.02 down space\n", 3 / 60.0);  // clinch again in the air
  EXPECT_TRUE(F().IsClinched());
  Run(0.2);
  EXPECT_LT(Pelvis().AngularVelocity().Magnitude(), 5.9f) << "the spin is no longer imposed";
}

TEST_F(FlipperTest, FeetStickOnlyOnceTheRealTimeDelayAfterAReleaseHasPassed) {
  F().StickFoot();
  EXPECT_EQ(F().LeftFootJoint(), nullptr) << "locked at creation";
  Tap();
  Tap();  // release
  Run(0.5);
  F().StickFoot();
  EXPECT_EQ(F().LeftFootJoint(), nullptr) << "0.5 s after the release";
  Run(0.7);
  F().StickFoot();
  ASSERT_NE(F().LeftFootJoint(), nullptr);
  ASSERT_NE(F().RightFootJoint(), nullptr);
  EXPECT_TRUE(F().FootLock());
  ConfigurableJoint* weld = F().RightFootJoint();
  for (int axis = 0; axis < 6; ++axis) EXPECT_EQ(weld->Motion(axis), ConfigurableJointMotion::Locked);
  EXPECT_EQ(weld->ConnectedBody(), nullptr);
  EXPECT_EQ(&weld->gameObject(), &Obj("Rig/RightFoot"));
  F().StickFoot();
  EXPECT_EQ(F().RightFootJoint(), weld) << "a second StickFoot does nothing";

  // Welded where they are: the feet stay put while the rig spins and struggles above them.
  Run(0.05);
  const Vector3 foot = Obj("Rig/LeftFoot").transform().Position();
  Run(1.0);
  EXPECT_LT(Vector3::Distance(Obj("Rig/LeftFoot").transform().Position(), foot), 0.02f);

  // The next clinch and release let go of the feet: the jump carries them off.
  Tap();
  Tap();
  Run(0.3);
  EXPECT_EQ(F().LeftFootJoint(), nullptr);
  EXPECT_GT(Obj("Rig/LeftFoot").transform().Position().y, foot.y + 0.2f);
}

TEST_F(FlipperTest, TheStickyDelayRunsOnRealTimeDuringSlowMotion) {
  Rilv::Utils::TimeManager::Instance().AddLayer(0, 0.25f);
  Tap();
  Tap();
  Run(1.2);  // 1.2 s of real time, 0.3 s of game time
  EXPECT_NEAR(engine::Time::TimeScale(), 0.25f, 1e-6);
  F().StickFoot();
  EXPECT_NE(F().LeftFootJoint(), nullptr);
}

TEST_F(FlipperTest, LimpAndStiffAgainKeepThePelvisDriveOfTheMomentItWasRemoved) {
  Tap();
  Tap();  // release: the pelvis drive is now (1000, 0, 1e6)
  hwtest::LogCapture log;
  F().RemovePelvisJoint();
  EXPECT_EQ(F().SavedHipDrive(), (JointDrive{1000, 0, 1e6f}));
  for (ConfigurableJoint* j : Obj("Rig").GetComponentsInChildren<ConfigurableJoint>()) {
    EXPECT_EQ(j->AngularXDrive(), (JointDrive{0, 0, 0})) << j->gameObject().Name();
    EXPECT_EQ(j->AngularYZDrive(), (JointDrive{0, 0, 0})) << j->gameObject().Name();
  }
  Frame();
  EXPECT_EQ(F().HipJoint(), nullptr);
  EXPECT_EQ(Obj("Rig/Pelvis").GetComponent<ConfigurableJoint>(), nullptr);
  F().RemovePelvisJoint();  // again: nothing left to remove, nothing changes, nothing logged
  EXPECT_EQ(F().SavedHipDrive(), (JointDrive{1000, 0, 1e6f}));
  EXPECT_TRUE(log.lines.empty());

  F().AddJoint();
  ConfigurableJoint* hip = F().HipJoint();
  ASSERT_NE(hip, nullptr);
  EXPECT_EQ(&hip->gameObject(), &Obj("Rig/Pelvis"));
  EXPECT_EQ(hip->ConnectedBody(), nullptr);
  EXPECT_EQ(hip->SlerpDrive(), (JointDrive{1000, 0, 1e6f}));
}

TEST_F(FlipperTest, AddJointBeforeAnyRemovalGivesTheZeroDrive) {
  F().AddJoint();
  EXPECT_EQ(F().HipJoint()->SlerpDrive(), (JointDrive{0, 0, 0}));
}

}  // namespace
