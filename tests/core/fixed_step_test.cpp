// The fixed-step accumulator: a frame as long as the step takes exactly one step, whichever of the
// two went through a float, and over a long run as well.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "tests/support/test_engine.h"

namespace {

using engine::GameObject;

struct StepTally : engine::Component {
  long steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST(FixedStep, AFrameAsLongAsTheStepTakesExactlyOneStep) {
  struct Case {
    const char* name;
    double frame;
    double step;
  };
  const Case cases[] = {
      {"both exact", 0.01, 0.01},
      {"frame through a float (just short)", static_cast<double>(0.01f), 0.01},
      {"step through a float (just short)", 0.01, static_cast<double>(0.01f)},
      {"frame 10 s / 1000 summed", 10.0 / 1000, static_cast<double>(0.01f)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    hwtest::TestEngine e;
    e->clock().fixedDeltaTime = k.step;
    auto& tally = GameObject::Create("Tally").AddComponent<StepTally>();
    e.Frames(1000, k.frame);  // 10 s
    EXPECT_EQ(tally.steps, 1000);
    // A long run never gains or loses a step to rounding.
    e.Frames(200000, k.frame);
    EXPECT_EQ(tally.steps, 201000);
  }
}

TEST(FixedStep, ShorterAndLongerFramesStillFollowGameTime) {
  hwtest::TestEngine e;
  e->clock().fixedDeltaTime = 0.01;
  auto& tally = GameObject::Create("Tally").AddComponent<StepTally>();
  e.Frames(1000, 0.004);  // 4 s
  EXPECT_EQ(tally.steps, 400);
  e.Frames(100, 0.025);  // 2.5 s: two steps, then three
  EXPECT_EQ(tally.steps, 650);
}

}  // namespace
