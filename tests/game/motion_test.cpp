// Motion without physics: the cloud's drift and wrap, the spinner about the world vertical, and
// the tween follower that closes a steady share of the gap each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "game/simple_rotator.h"
#include "ozk_utils/cloud_x_mover.h"
#include "rilv_utils/tween_copy_position.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class MotionTest : public compstest::CompsTest {};

std::string Cloud(float startX, float endX, float speed, float y = 7) {
  return R"({"objects": [
    {"name": "Start", "position": [)" + std::to_string(startX) + R"(, 0, 0]},
    {"name": "End", "position": [)" + std::to_string(endX) + R"(, 0, 0]},
    {"name": "Cloud", "position": [0, )" + std::to_string(y) + R"(, 3], "components": [
      {"type": "CloudXMover", "_start": "Start", "_end": "End", "_speed": )" + std::to_string(speed) + "}]}]}";
}

TEST_F(MotionTest, CloudsStartSomewhereOnTheirRunAndDriftTowardsTheEnd) {
  struct Case { float start, end; int direction; };
  for (Case c : std::vector<Case>{{-10, 10, 1}, {10, -10, -1}, {4, 4, -1}}) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    Load(Cloud(c.start, c.end, 2));
    Frame();
    auto& cloud = Get<Ozk::Utils::CloudXMover>("Cloud");
    EXPECT_EQ(cloud.Direction(), c.direction);
    const Vector3 p = Obj("Cloud").transform().Position();
    EXPECT_GE(p.x, std::min(c.start, c.end) - 0.05f);
    EXPECT_LE(p.x, std::max(c.start, c.end) + 0.05f);
    EXPECT_FLOAT_EQ(p.y, 7);
    EXPECT_FLOAT_EQ(p.z, 3);
    if (c.start == c.end) continue;
    Obj("Cloud").transform().SetPosition({0, 7, 3});
    Run(0.5);
    EXPECT_NEAR(Obj("Cloud").transform().Position().x, static_cast<float>(c.direction) * 1.0f, 1e-3);
  }
}

TEST_F(MotionTest, ACloudWrapsToTheStartWithinHalfAUnitOfTheEnd) {
  Load(Cloud(-10, 10, 6));
  Frame();
  Obj("Cloud").transform().SetPosition({9.45f, 7, 3});
  Frame();  // 9.55: inside the window
  EXPECT_FLOAT_EQ(Obj("Cloud").transform().Position().x, -10);
  // A mover whose step is longer than the window passes the end and drifts on.
  Load(Cloud(-10, 10, 120));
  Frame();
  Obj("Cloud").transform().SetPosition({8.7f, 7, 3});  // 10.7, then 12.7: the window is stepped over
  Frame();
  Frame();
  EXPECT_NEAR(Obj("Cloud").transform().Position().x, 12.7f, 1e-3);
}

TEST_F(MotionTest, SpinnersTurnAboutTheWorldVerticalOnGameTime) {
  Load(R"({"objects": [{"name": "Top", "rotation": [30, 0, 0], "components": [{"type": "SimpleRotator"}]},
                       {"name": "Back", "components": [{"type": "SimpleRotator", "speed": -90}]}]})");
  const Quaternion tilt = Obj("Top").transform().Rotation();
  Run(1.0);
  // 10 degrees about world up, applied after the tilt.
  EXPECT_NEAR(Quaternion::Angle(Obj("Top").transform().Rotation(), Quaternion::AngleAxis(10, Vector3::Up()) * tilt), 0, 0.05f);
  EXPECT_NEAR(Obj("Back").transform().Rotation().EulerAngles().y, 270, 0.5f);
  engine::Time::SetTimeScale(0.5f);
  const Quaternion before = Obj("Top").transform().Rotation();
  Run(2.0);
  EXPECT_NEAR(Quaternion::Angle(Obj("Top").transform().Rotation(), before), 10, 0.05f) << "5 degrees a real second";
}

TEST_F(MotionTest, TheTweenFollowerClosesASteadyShareOfTheGapEachFrame) {
  Load(R"({"objects": [
    {"name": "Goal", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Quick", "components": [{"type": "TweenCopyPosition", "target": "Goal", "duration": 0.5}]},
    {"name": "Slow", "components": [{"type": "TweenCopyPosition", "target": "Goal", "duration": 2}]}]})");
  Frame();
  auto gap = [&](const char* who) { return 10 - Obj(who).transform().Position().x; };
  EXPECT_FLOAT_EQ(gap("Quick"), 10) << "nothing follows before Follow";
  Get<Rilv::Utils::TweenCopyPosition>("Quick").Follow();
  Get<Rilv::Utils::TweenCopyPosition>("Slow").Follow();
  std::vector<float> shares, slowShares;
  for (int i = 0; i < 10; ++i) {
    const float before = gap("Quick"), slowBefore = gap("Slow");
    Frame();
    shares.push_back(1 - gap("Quick") / before);
    slowShares.push_back(1 - gap("Slow") / slowBefore);
  }
  // The share is the default ease at one frame of the duration.
  const float expected = engine::Evaluate(engine::kDefaultEase, (1 / 60.0f) / 0.5f);
  for (size_t i = 0; i < shares.size(); ++i) {
    EXPECT_NEAR(shares[i], expected, 1e-4) << "frame " << i;
    EXPECT_LT(slowShares[i], shares[i] / 2) << "a longer duration closes less";
  }
  EXPECT_GT(Quaternion::Angle(Obj("Quick").transform().Rotation(), Quaternion::Identity()), 1) << "it turns too";

  // StopFollow: it stays where it is.
  Get<Rilv::Utils::TweenCopyPosition>("Slow").StopFollow();
  const Vector3 stopped = Obj("Slow").transform().Position();
  Run(1.0);
  EXPECT_EQ(Obj("Slow").transform().Position(), stopped);

  // follow cleared directly: the last pair runs to its end, on the target's pose of that frame.
  Obj("Goal").transform().SetPosition({10, 0, 0});
  Get<Rilv::Utils::TweenCopyPosition>("Quick").follow = false;
  Obj("Goal").transform().SetPosition({-5, 0, 0});
  Run(0.55);
  EXPECT_NEAR(Vector3::Distance(Obj("Quick").transform().Position(), {10, 0, 0}), 0, 1e-4);
  EXPECT_NEAR(Quaternion::Angle(Obj("Quick").transform().Rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01f);
}

}  // namespace
