// The follow camera: its modes step by step, the transition driven by the character's traveller
// events, and its own teleport with the real-time lockout.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/camera_script.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"
#include "tests/support/test_engine.h"

using namespace engine;
using Ozk::Vantrel::PortalRagdollTransit;

namespace {

// Compares by straight-line distance with a strict bound, so the tolerance covers the whole vector
// and not each axis.
bool Near(Vector3 a, Vector3 b, float tol = 1e-3f) { return Vector3::Distance(a, b) < tol; }

// Builds one scene by hand for each test: a kinematic player at (0, 1, 0), a follow point, a look
// point, a virtual camera, a portal entry and the camera under test. The tests either move these
// objects or raise the traveller's events on target, then run fixed steps and compare poses, so
// the expected numbers depend on the positions set here.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    player = &GameObject::Create("Player");
    player->transform().SetPosition({0, 1, 0});
    Rigidbody& rb = player->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not move the player and it stays where a test puts it.
    rb.SetIsKinematic(true);
    target = &player->AddComponent<PortalRagdollTransit>();
    follow = &GameObject::Create("Follow");
    follow->transform().SetPosition({0, 4, -8});
    look = &GameObject::Create("Look");
    look->transform().SetPosition({0, 1, 0});
    GameObject& v = GameObject::Create("VCam");
    vcam = &v.AddComponent<VirtualCamera>();
    vcam->follow.Reset(player);
    vcam->lookAt.Reset(player);
    // Without damping the virtual camera reaches its framing point in one step, which the chase
    // test relies on.
    vcam->damping = 0;
    entry = &GameObject::Create("Entry");
    // The entry is not rotated, so its forward line runs along z through x = 0, y = 1, the line
    // the player also stands on.
    entry->transform().SetPosition({0, 1, 20});

    GameObject& c = GameObject::Create("Camera");
    c.SetActive(false);  // woken once its references are set, as a scene load does
    c.transform().SetPosition({3, 4, -10});
    brain = &c.AddComponent<CameraBrain>();
    // An enabled brain would write the virtual camera's pose onto this object and hide the
    // movement made by the script.
    brain->SetEnabled(false);
    cam = &c.AddComponent<CameraScript>();
    cam->_target.Reset(target);
    cam->_lerpSpeed = 5;
    cam->_transitLerpSpeed = 100;  // the anchor reaches its goal within each step
    cam->_targetTransform.Reset(follow);
    cam->_targetLookTransform.Reset(look);
    cam->_brain.Reset(brain);
    cam->_mainVCam.Reset(vcam);
    cam->_flowerRB.Reset(&rb);
    c.SetActive(true);
  }
  // One physics step (0.01 s) a frame.
  void Steps(int n) { e.Frames(n, 0.01); }
  Transform& T() { return cam->transform(); }

  // GameObject::Create takes no engine argument, so this member has to exist before the
  // constructor body creates the scene.
  hwtest::TestEngine e;
  GameObject *player, *follow, *look, *entry;
  PortalRagdollTransit* target;
  VirtualCamera* vcam;
  CameraBrain* brain;
  CameraScript* cam;
};

// No step runs first, so the facing must come from waking alone. The player and the look point
// share (0, 1, 0), which gives the direction (-3, -3, 10), normalised.
TEST_F(CameraTest, AtCreationItFacesTheCharacterAndAsksForSixtyFrames) {
  EXPECT_TRUE(Near(T().Forward(), (Vector3{0, 1, 0} - Vector3{3, 4, -10}).Normalized()));
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(CameraTest, FollowModeEasesTowardsItsGoalAndJumpsWhenTheFactorReachesOne) {
  Steps(1);
  const Vector3 p0 = T().Position();
  Steps(1);
  // Eased with clamp01(5 · 0.01) = 0.05 of the way.
  EXPECT_TRUE(Near(T().Position(), p0 + (Vector3{0, 4, -8} - p0) * 0.05f));
  // 100 · 0.01 = 1, so a single step covers the whole remaining distance.
  cam->_lerpSpeed = 100;
  Steps(1);
  EXPECT_TRUE(Near(T().Position(), {0, 4, -8}));
}

// The look point moves after Freeze, so the goal has to be read from it later and not captured at
// the call. From (7, 2, 3) the offset (-5, +5, 0) gives (2, 7, 3); 600 steps are 6 s, time enough
// to settle within the wider tolerance.
TEST_F(CameraTest, FrozenFramingSettlesAboveAndAlongMinusXOfTheLookPoint) {
  cam->Freeze();
  look->transform().SetPosition({7, 2, 3});
  Steps(600);
  EXPECT_TRUE(Near(T().Position(), {2, 7, 3}, 1e-2f));
}

TEST_F(CameraTest, AWarningHangsTheCameraOnAnAnchorAtTheMidwayPointAndTheFirstStepsUseTwoTenths) {
  Steps(1);
  const Vector3 c = T().Position();
  target->BeforeTel(entry);
  ASSERT_TRUE(cam->_secondAnchor);
  // The point of the entry's forward line (world z through (0, 1, 20)) nearest the camera.
  const Vector3 midway{0, 1, c.z};
  EXPECT_TRUE(Near(cam->midway, midway));
  EXPECT_EQ(T().Parent(), &cam->_secondAnchor->transform());
  EXPECT_TRUE(Near(T().Position(), c)) << "the world pose is kept";
  EXPECT_FLOAT_EQ(cam->distance, 0.2f);
  // The frame's physics step comes before its update: the anchor's goal is 0.2 of the way.
  Steps(1);
  // With a midway z of -10, for example, the goal would be -10 + 0.2 · 30 = -4. The starting
  // fraction serves this step only, as the update then replaces it with a measured one.
  EXPECT_TRUE(Near(cam->_secondAnchor->transform().Position(), midway + (Vector3{0, 1, 20} - midway) * 0.2f));
  EXPECT_NEAR(cam->distance, 0.0f, 1e-5f) << "the update measured the body where it was at the warning";
}

TEST_F(CameraTest, BackingAwayGivesANegativeFractionAndTheGoalStaysAtTheMidwayPoint) {
  Steps(1);
  target->BeforeTel(entry);
  const Vector3 midway = cam->midway;
  // The player goes from 20 to 25 units away from the entry, which makes its progress negative.
  player->transform().SetPosition({0, 1, -5});
  // Two steps are needed: the first still moves the anchor with the starting 0.2 and then measures
  // the body, and the second brings the anchor back with the fraction held at zero.
  Steps(2);
  EXPECT_LT(cam->distance, 0.0f);
  EXPECT_TRUE(Near(cam->_secondAnchor->transform().Position(), midway));
}

// The nearest point of the line to a camera already on it is the camera's own position, so the
// anchor appears exactly there and the local offset is zero.
TEST_F(CameraTest, ACameraOnTheForwardLineGetsItsOwnPositionAsTheMidwayPoint) {
  T().SetPosition({0, 1, 5});
  target->BeforeTel(entry);
  EXPECT_TRUE(Near(cam->midway, {0, 1, 5}));
  EXPECT_TRUE(Near(cam->_secondAnchor->transform().Position(), {0, 1, 5}));
  EXPECT_TRUE(Near(T().LocalPosition(), {}));
}

TEST_F(CameraTest, AfterTheCharacterPassesTheCameraFliesInWithoutTurningAndIsTeleportedOnce) {
  Steps(1);
  target->BeforeTel(entry);
  Steps(30);
  target->AfterTeleport.Invoke(nullptr);
  EXPECT_TRUE(cam->didTeleport);
  EXPECT_EQ(T().Parent(), nullptr) << "back on its former parent (none)";
  const Quaternion r = T().Rotation();
  const Vector3 p = T().Position();
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(T().Position(), p), 20 * 0.01f, 1e-4f);
  // The distance to the entry shrinks by as much as the camera moved, so the flight is straight at
  // the entry.
  EXPECT_NEAR(Vector3::Distance(p, entry->transform().Position()) - Vector3::Distance(T().Position(), entry->transform().Position()), 0.2f, 1e-4f);
  EXPECT_LT(Quaternion::Angle(T().Rotation(), r), 1e-3f);
  // 200 steps at 20 units per second allow 40 units, more than the roughly 30 to the entry, so the
  // flight has to stop there.
  Steps(200);
  EXPECT_TRUE(Near(T().Position(), entry->transform().Position())) << "never past the entry";

  cam->Teleport({50, 2, 0}, Quaternion::AngleAxis(90, Vector3::Up()), *entry, *entry);
  EXPECT_FALSE(cam->_gonnaTeleport);
  EXPECT_TRUE(Near(T().Position(), {50, 2, 0}));
  // No frame runs between the two calls, so the lockout begun by the first is still in force.
  cam->Teleport({80, 2, 0}, Quaternion::Identity(), *entry, *entry);
  EXPECT_TRUE(Near(T().Position(), {50, 2, 0})) << "the second call within 1 s is ignored";
  e.Seconds(1.05, 0.01);
  EXPECT_TRUE(cam->_canTeleport);
}

// The passing event alone sets didTeleport; the fly-in also needs the earlier warning, so here the
// ordinary 0.05 easing goes on.
TEST_F(CameraTest, ATeleportWithoutAWarningReparentsButDoesNotFlyIn) {
  Steps(1);
  target->AfterTeleport.Invoke(nullptr);
  EXPECT_TRUE(cam->didTeleport);
  EXPECT_FALSE(cam->_gonnaTeleport);
  const Vector3 p = T().Position();
  Steps(1);
  EXPECT_TRUE(Near(T().Position(), p + (Vector3{0, 4, -8} - p) * 0.05f)) << "still following";
}

TEST_F(CameraTest, TheOffsetChaseAndTheBrain) {
  brain->SetEnabled(true);
  cam->ActivateOffsetMode();
  EXPECT_TRUE(cam->_offsetMode);
  cam->ActivateOffsetMode();
  EXPECT_TRUE(cam->_offsetMode);
  EXPECT_FALSE(cam->_realOffsetMode);
  // Switched off by hand so that the limited chase can be measured; an enabled brain would put the
  // camera on its goal at once.
  brain->SetEnabled(false);
  Steps(1);
  // The virtual camera stands on its framing point; the camera moves at most 18 · 0.01 towards it.
  const Vector3 goal = vcam->transform().Position();
  EXPECT_TRUE(Near(goal, {0, 5, -8}));
  const Vector3 p = T().Position();
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(p, T().Position()), 0.18f, 1e-4f);
  cam->DeactivateOffsetMode();
  EXPECT_FALSE(brain->Enabled());
  EXPECT_FALSE(cam->_offsetMode);
  cam->DeactivateOffsetMode();  // switches the brain off even when the chase was not on
  EXPECT_FALSE(brain->Enabled());
}

// This second brain sits on its own object and is left enabled. It is given no camera, yet finds
// the fixture's virtual camera, and after SwitchOff it leaves a pose set by hand alone.
TEST_F(CameraTest, TheBrainPutsTheRealCameraOnTheLiveVirtualCamera) {
  GameObject& real = GameObject::Create("Real");
  CameraBrain& b = real.AddComponent<CameraBrain>();
  Steps(1);
  EXPECT_EQ(b.LiveCamera(), vcam);
  EXPECT_TRUE(Near(real.transform().Position(), vcam->transform().Position()));
  b.SwitchOff();
  real.transform().SetPosition({9, 9, 9});
  Steps(1);
  EXPECT_TRUE(Near(real.transform().Position(), {9, 9, 9}));
}

}  // namespace

namespace {

TEST_F(CameraTest, ACameraDestroyedBeforeTheCharacterHearsNoMoreOfItsPassages) {
  Destroy(&cam->gameObject());
  // The frame lets the destruction finish before the events are raised. From here on cam must not
  // be used.
  Steps(1);
  target->BeforeTel(entry);  // would reach a freed camera if the subscription outlived it
  target->AfterTeleport.Invoke(entry);
  EXPECT_FALSE(target->_wentIn);
}

}  // namespace
