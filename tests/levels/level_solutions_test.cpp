// Every level of the build list that ships a solution is finishable: its solution, replayed
// headless from the level's load, ends in the load of the next level. A level must forgive: the
// same solution with every press and release moved independently by up to ±0.03 s (seeded) must
// still finish in at least 8 of 10 replays. The counts are printed for docs/game-design.md. And the
// end zone's celebration is safe: a tap during its slow motion does not kill the character. In every
// frame of the exact replay the player can see the character (app::ViewCheck: in view, not behind a
// portal, the landing not under a button).
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/level_replay.h"
#include "app/lib/random_player.h"
#include "app/lib/solution_player.h"
#include "app/lib/view_check.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kJitterReplays = 10;
constexpr int kJitterFinishesNeeded = 8;
constexpr double kJitter = 0.03;

struct ShippedLevel {
  int buildIndex;
  std::string file;
  app::TimelineEvents solution;
};

// How a test names its level (instead of the bytes of the struct).
void PrintTo(const ShippedLevel& level, std::ostream* os) { *os << level.file; }

std::vector<ShippedLevel> ShippedLevels() {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  const std::string assets = app::DefaultAssetsDir();
  e.scenes().LoadBuildList(assets);
  std::vector<ShippedLevel> levels;
  const auto& list = e.scenes().BuildList();
  for (size_t i = 1; i < list.size(); ++i)
    if (auto s = app::LoadSolution(assets, list[i])) levels.push_back({static_cast<int>(i), list[i], *s});
  return levels;
}

class LevelSolution : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelSolution, FinishesAndForgivesTimingWithinThreeHundredthsOfASecond) {
  const ShippedLevel& level = GetParam();
  app::LevelReplayOptions options;
  options.buildIndex = level.buildIndex;
  app::ViewCheck view;
  const app::LevelReplayResult exact = app::ReplayLevel(
      options, level.solution, [&](engine::Engine& e, double time, bool loaded) { view.AfterFrame(e, time, loaded); });
  ASSERT_TRUE(exact.finished()) << level.file << ": " << app::ToString(exact.end) << " after " << exact.seconds
                                << " s, loaded " << exact.loadedIndex << ", deaths " << exact.deaths;
  EXPECT_EQ(exact.deaths, 0);
  EXPECT_GE(exact.seconds, 20.0) << "a level takes 20-60 s for a player who does not fail";
  EXPECT_LE(exact.seconds, 60.0);
  EXPECT_GT(view.FramesChecked(), 0);
  EXPECT_TRUE(view.Stretches().empty()) << level.file << ": the character was lost from view\n" << view.Report(40);

  int finished = 0;
  std::string failures;
  for (int seed = 1; seed <= kJitterReplays; ++seed) {
    const app::LevelReplayResult r =
        app::ReplayLevel(options, app::Jitter(level.solution, static_cast<std::uint64_t>(seed), kJitter));
    if (r.finished()) {
      ++finished;
    } else {
      failures += " seed " + std::to_string(seed) + ": " + app::ToString(r.end) + " at " + std::to_string(r.seconds) + " s;";
    }
  }
  std::printf("[ level ] %s: solution finishes in %.2f s; %d of %d jittered replays (±%.2f s) finish%s\n",
              level.file.c_str(), exact.seconds, finished, kJitterReplays, kJitter, failures.c_str());
  EXPECT_GE(finished, kJitterFinishesNeeded) << level.file << ":" << failures;
}

TEST_P(LevelSolution, ATapInTheEndZonesSlowMotionDoesNotKill) {
#if defined(HW_SANITIZED)
  GTEST_SKIP() << "long play runs are for the release build";
#endif
  const ShippedLevel& level = GetParam();
  struct Tap {
    double after;  // seconds of real time after the root entered the end zone
    double hold;
  };
  for (const Tap tap : {Tap{0.0, 0.1}, Tap{0.0, 0.9}, Tap{0.1, 0.2}, Tap{0.3, 0.6}, Tap{0.6, 0.3}}) {
    app::LevelPlayOptions options;
    options.buildIndex = level.buildIndex;
    options.seconds = 70;
    double enteredAt = -1, finishedAt = -1;
    int deathsAfterEntry = 0;
    const app::LevelPlayResult r = app::PlayLevel(
        options, level.solution,
        [&](engine::Engine& e, double t) {
          if (enteredAt < 0 || finishedAt >= 0) return;
          const double frame = options.frameDt;
          if (t - enteredAt >= tap.after && t - frame - enteredAt < tap.after) engine::InputState::Of(e).PointerDown();
          if (t - enteredAt >= tap.after + tap.hold && t - frame - enteredAt < tap.after + tap.hold)
            engine::InputState::Of(e).PointerUp();
        },
        [&](const app::LevelPlayFrame& f) {
          if (finishedAt >= 0) return;
          for (const auto& e : f.engine.frameRecord().events) {
            if (e.objectPath == "EndZone" && e.event == "OnEnter" && enteredAt < 0) enteredAt = f.time;
            if (e.event == "OnDeath" && enteredAt >= 0) ++deathsAfterEntry;
          }
          if (f.loadedIndex > level.buildIndex) finishedAt = f.time;
        });
    (void)r;
    ASSERT_GE(enteredAt, 0) << level.file << ": the solution never reached the end zone";
    EXPECT_GT(finishedAt, enteredAt) << level.file << ", a tap " << tap.after << " s into the end zone";
    EXPECT_EQ(deathsAfterEntry, 0) << level.file << ", a tap " << tap.after << " s into the end zone, held " << tap.hold
                                   << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSolution, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                           return "Level" + std::to_string(info.param.buildIndex);
                         });

}  // namespace
