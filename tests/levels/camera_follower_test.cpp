// The offset follow camera: the offset taken at creation, the easing factor at its edges (delay 0,
// frame time 0, delay not above the frame time), the offset scaling, and turning only when asked.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "rilv_utils/camera_follower_xz.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vector3;
using Rilv::Utils::CameraFollowerXZ;

constexpr double kDt = 1.0 / 60.0;

// The camera stands at (11, 7, -2) and the target at (1, 2, 3), which makes the offset (10, 5,
// -5). The 99s in _offset are a decoy that must be overwritten at creation.
std::string Scene(float delay, bool lookAtIt) {
  return R"({"name": "Follow", "objects": [
    {"name": "Target", "position": [1, 2, 3]},
    {"name": "Camera", "position": [11, 7, -2], "rotation": [10, 20, 0], "components": [
      {"type": "CameraFollowerXZ", "_target": "Target", "_delay": )" +
         std::to_string(delay) + R"(, "_lookAtIt": )" + (lookAtIt ? "true" : "false") +
         R"(, "_offset": [99, 99, 99]}]}]})";
}

// Loads the scene and keeps pointers to its objects. They belong to the engine in e and stay
// usable only while that scene is loaded.
struct Rig {
  hwtest::TestEngine e;
  engine::GameObject* target = nullptr;
  engine::GameObject* camera = nullptr;
  CameraFollowerXZ* follower = nullptr;
  Rig(float delay, bool lookAtIt = false) {
    e.LoadSceneText(Scene(delay, lookAtIt));
    target = engine::GameObject::Find("Target");
    camera = engine::GameObject::Find("Camera");
    follower = camera->GetComponent<CameraFollowerXZ>();
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraFollowerXZ, TheOffsetIsTheOneTheSceneSetsUpNotTheFieldsValue) {
  Rig r(0.5f);
  // (11, 7, -2) minus (1, 2, 3), not the 99s from the scene text.
  ExpectNear(r.follower->_offset, {10, 5, -5});
  r.e.Frames(10);
  SCOPED_TRACE("a target that stays put: the holder stays on its goal");
  ExpectNear(r.camera->transform().Position(), {11, 7, -2});
}

TEST(CameraFollowerXZ, EasingFactorAtItsEdges) {
  // k is the share of the remaining way covered in one frame: frame time divided by delay, at most
  // 1. So 0.1 / 0.5 gives 0.2, while 0.1 / 0.02 would be 5 and is held at 1, which keeps the
  // camera from overshooting. With both at 0 the result must be 1, not NaN.
  struct Case { const char* name; float frameTime, delay, k; };
  const Case cases[] = {
      {"delay 0", 1.0f / 60, 0, 1},
      {"delay 0 and frame time 0 (0/0) sits on the goal", 0, 0, 1},
      {"frame time 0 holds still", 0, 0.5f, 0},
      {"delay equal to the frame time", 0.02f, 0.02f, 1},
      {"delay below the frame time", 0.1f, 0.02f, 1},
      {"a share of the way", 0.1f, 0.5f, 0.2f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraFollowerXZ::EaseFactor(c.frameTime, c.delay), c.k) << c.name;
}

TEST(CameraFollowerXZ, DelayZeroLandsOnTheGoalEveryFrameAlsoWhileGameTimeStandsStill) {
  Rig r(0);
  r.target->transform().SetPosition({-4, 0, 8});
  r.e.Frames(1, kDt);
  ExpectNear(r.camera->transform().Position(), Vector3{-4, 0, 8} + Vector3{10, 5, -5});
  // Game time now adds 0 per frame, so this is the 0/0 case of the easing factor: the camera still
  // has to reach (10, 6, -5).
  engine::Time::SetTimeScale(0);
  r.target->transform().SetPosition({0, 1, 0});
  r.e.Frames(1, kDt);
  ExpectNear(r.camera->transform().Position(), Vector3{0, 1, 0} + Vector3{10, 5, -5});
}

TEST(CameraFollowerXZ, WhileGameTimeStandsStillAnEasingHolderDoesNotMove) {
  Rig r(0.5f);
  engine::Time::SetTimeScale(0);
  r.target->transform().SetPosition({30, 0, 0});
  r.e.Frames(20, kDt);
  // The goal has moved to (40, 5, -5), but 0 / 0.5 gives a share of 0 in each of the 20 frames.
  ExpectNear(r.camera->transform().Position(), {11, 7, -2});
  engine::Time::SetTimeScale(0.5f);  // slow motion: the share follows game time
  r.e.Frames(1, kDt);
  // One frame at half speed is 1/120 s of game time; divided by the delay of 0.5 that is 1/60.
  // Along x the camera covers 29 / 60, about 0.48, and gets to roughly 11.48.
  const float k = static_cast<float>(kDt * 0.5 / 0.5);
  ExpectNear(r.camera->transform().Position(), Vector3{11, 7, -2} + (Vector3{40, 5, -5} - Vector3{11, 7, -2}) * k, 1e-3f);
}

TEST(CameraFollowerXZ, AStillTargetIsApproachedOnlyInTheLimit) {
  Rig r(0.5f);
  r.target->transform().SetPosition({1, 2, 13});  // goal 10 further along z
  // The goal's z goes from -2 to 8. Each frame covers 1/30 of what is left, so the gap shrinks
  // from 10 to about 9.67 and is still about 0.17 after 120 frames. It must get smaller every
  // frame without reaching zero or changing sign.
  float last = 10;
  for (int i = 0; i < 120; ++i) {
    r.e.Frames(1, kDt);
    float left = Vector3{11, 7, 8}.z - r.camera->transform().Position().z;
    EXPECT_LT(left, last);
    EXPECT_GT(left, 0);
    last = left;
  }
}

// Each call multiplies the current offset, not the one taken at creation, so the factors add up
// over the calls: y goes 5, 5, -15, 0. After a factor of 0 no later scaling can bring an axis
// back.
TEST(CameraFollowerXZ, ScaleOffsetScalesXAndYAndNeverZ) {
  Rig r(0);
  r.follower->ScaleOffset(2, 1);
  ExpectNear(r.follower->_offset, {20, 5, -5});
  r.follower->ScaleOffset(1, -3);
  ExpectNear(r.follower->_offset, {20, -15, -5});
  r.follower->ScaleOffset(0, 0);
  ExpectNear(r.follower->_offset, {0, 0, -5});
}

TEST(CameraFollowerXZ, TurnsOnlyWhenAskedAndThenFacesTheTarget) {
  // The target moves, so a camera that turned unasked would show a changed rotation here.
  Rig still(0.2f, false);
  const engine::Quaternion before = still.camera->transform().Rotation();
  still.target->transform().SetPosition({5, -3, 0});
  still.e.Frames(30);
  const engine::Quaternion after = still.camera->transform().Rotation();
  EXPECT_FLOAT_EQ(before.x, after.x);
  EXPECT_FLOAT_EQ(before.y, after.y);
  EXPECT_FLOAT_EQ(before.z, after.z);
  EXPECT_FLOAT_EQ(before.w, after.w);

  Rig looking(0.2f, true);
  looking.target->transform().SetPosition({5, -3, 0});
  // After three frames the camera is still on its way. The direction matches only if the turn is
  // made from the position reached in that same frame, not from the one before the move.
  looking.e.Frames(3);
  Vector3 toTarget = (looking.target->transform().Position() - looking.camera->transform().Position()).Normalized();
  ExpectNear(looking.camera->transform().Forward(), toTarget, 1e-4f);
}

}  // namespace
