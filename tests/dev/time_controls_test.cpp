// The time keys decide only whether a frame runs and how long it is: a run paused, stepped and
// slowed is the run it would have been, frame for frame; a physics step by hand runs exactly one
// step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/dev/time_controls.h"
#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/solution_player.h"
#include "app/lib/trace_writer.h"
#include "engine/core/frame_record.h"
#include "tests/support/test_engine.h"

namespace {

// Level 1 played from its solution, the window's loop in small: the tools choose each frame.
std::string PlayLevel1(const std::function<void(app::dev::TimeControls&, int windowFrame)>& keys, int engineFrames) {
  app::AppOptions o = app::ParseOptions({"--scene", "1", "--assets", std::string(std::getenv("HW_SOURCE_DIR")) + "/assets"});
  hwtest::TempDir data;
  o.dataDir = data.path();
  auto engine = app::CreateGameEngine(o);
  app::SolutionPlayer solutions = app::SolutionPlayer::ForBuildList(*engine);
  engine->LoadFirstScene(1);
  app::dev::TimeControls time(1.0 / 60.0);
  std::string last;
  for (int window = 0; engine->clock().frameCount < engineFrames; ++window) {
    keys(time, window);
    const double dt = time.FrameLength(*engine, 1.0 / 60.0);
    if (dt <= 0) continue;
    solutions.BeforeFrame(*engine, engine->clock().realtimeSinceStartup + dt);
    engine->RunFrame(dt);
    last = engine->frameRecord().extras.dump();
  }
  return last + " t=" + std::to_string(engine->clock().time);
}

TEST(TimeControls, PausingSteppingAndSlowMotionLeaveTheRunAsItWas) {
  const std::string plain = PlayLevel1([](app::dev::TimeControls&, int) {}, 300);
  const std::string held = PlayLevel1(
      [](app::dev::TimeControls& t, int w) {
        if (w == 40 || w == 90) t.TogglePause();     // 50 window frames with no engine frame
        if (w > 40 && w < 90 && w % 10 == 0) t.StepFrame();
        if (w == 120 || w == 300) t.ToggleSlowMotion();
      },
      300);
  EXPECT_EQ(plain, held);
  EXPECT_NE(plain.find("\"player\""), std::string::npos);
}

TEST(TimeControls, PauseStopsFramesSlowMotionRunsOneInFourAndAPhysicsStepRunsExactlyOne) {
  hwtest::TestEngine engine;
  engine.LoadSceneText(R"({"name": "Empty", "objects": []})");
  app::dev::TimeControls time(0);  // real time
  EXPECT_DOUBLE_EQ(time.FrameLength(*engine, 0.02), 0.02);
  time.TogglePause();
  EXPECT_EQ(time.FrameLength(*engine, 0.02), 0);
  time.StepFrame();
  EXPECT_DOUBLE_EQ(time.FrameLength(*engine, 0.02), 1.0 / 60.0);
  EXPECT_TRUE(time.Paused());
  time.TogglePause();
  time.ToggleSlowMotion();
  int ran = 0;
  for (int i = 0; i < 16; ++i) ran += time.FrameLength(*engine, 0.02) > 0;
  EXPECT_EQ(ran, 4);  // one window frame in four
  time.ToggleSlowMotion();

  for (double scale : {1.0, 0.25}) {
    engine->clock().timeScale = scale;
    engine->clock().fixedDeltaTime = 0.01 * scale;
    engine->RunFrame(0.013);  // leaves part of a step in the accumulator
    const double before = engine->clock().fixedTime;
    time.StepPhysics();
    const double dt = time.FrameLength(*engine, 0.02);
    ASSERT_GT(dt, 0);
    EXPECT_TRUE(time.LastWasIrregular());
    engine->RunFrame(dt);
    EXPECT_NEAR(engine->clock().fixedTime - before, engine->clock().fixedDeltaTime, 1e-9) << "one step at scale " << scale;
    EXPECT_NEAR(engine->clock().accumulator, 0, 1e-6);
    EXPECT_TRUE(time.Paused());
    EXPECT_EQ(time.FrameLength(*engine, 0.02), 0);
    time.TogglePause();
  }
}

}  // namespace
