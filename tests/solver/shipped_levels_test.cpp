// The solver on every level of the build list (release build only: a full search a level): it
// finds a solution, which finishes without a death when replayed the way the level tests replay
// the shipped solutions. And the rating of a shipped solution's tap agrees with that tap's time
// swept frame by frame through the same replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/level_replay.h"
#include "app/solver/level_search.h"
#include "app/solver/solution_rating.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

struct BuildLevel {
  int buildIndex;
  std::string file;
};
void PrintTo(const BuildLevel& level, std::ostream* os) { *os << level.file; }

// The levels: every entry between the launch scene and the finale.
std::vector<BuildLevel> Levels() {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  e.scenes().LoadBuildList(app::DefaultAssetsDir());
  std::vector<BuildLevel> out;
  const auto& list = e.scenes().BuildList();
  for (size_t i = 1; i + 1 < list.size(); ++i) out.push_back({static_cast<int>(i), list[i]});
  return out;
}

int Jobs() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

bool Heavy() {
#ifdef HW_SANITIZED
  return false;
#else
  return true;
#endif
}

class SolvedLevel : public ::testing::TestWithParam<BuildLevel> {};

TEST_P(SolvedLevel, HasASolutionThatReplaysToTheFinish) {
  if (!Heavy()) GTEST_SKIP() << "a full search a level runs in the release build";
  const BuildLevel& level = GetParam();
  solver::SearchOptions o;
  o.level.buildIndex = level.buildIndex;
  o.jobs = Jobs();
  const solver::SearchResult r = solver::SolveLevel(o);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.found) << level.file << ": " << r.stuck.Text();
  std::printf("[ solve ] %s: %zu taps, finishes in %.2f s; %d standing moments, %d trials, %.0f s simulated in %.1f s\n",
              level.file.c_str(), r.hops.size(), r.length, r.stats.standings, r.stats.trials, r.stats.simulated,
              r.stats.wall);

  app::LevelReplayOptions replay;
  replay.buildIndex = level.buildIndex;
  const app::LevelReplayResult played = app::ReplayLevel(replay, solver::EventsOf(r.hops));
  EXPECT_TRUE(played.finished()) << level.file << ": " << app::ToString(played.end) << " after " << played.seconds << " s";
  EXPECT_EQ(played.deaths, 0);
  EXPECT_NEAR(played.seconds, r.length, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolvedLevel, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<BuildLevel>& info) {
                           return "Level" + std::to_string(info.param.buildIndex);
                         });

TEST(ShippedRating, ATapsWindowAgreesWithASweepOfItsTime) {
  if (!Heavy()) GTEST_SKIP() << "full replays of a level, frame by frame, run in the release build";
  const std::string assets = app::DefaultAssetsDir();
  auto solution = app::LoadSolution(assets, "scenes/level1.json");
  ASSERT_TRUE(solution.has_value());
  const app::TimelineEvents& events = *solution;
  // The third tap's press and release (events 5 and 6): the press after a landing, the release
  // that jumps to the next platform.
  solver::RatingOptions o;
  o.level.buildIndex = 1;
  o.jobs = Jobs();
  o.onlyEvents = {4, 5};
  o.jitterCounts = {};
  const solver::Rating r = solver::RateSolution(o, events);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.windows.size(), 2u);

  const double dt = o.level.frameDt;
  auto frameOf = [&](double t) { return static_cast<int>(std::ceil(t / dt - 1e-6)); };
  app::LevelReplayOptions replay;
  replay.buildIndex = 1;
  auto finishes = [&](size_t index, int shift) {
    app::TimelineEvents moved = events;
    moved[index].time += shift * dt;
    const app::LevelReplayResult p = app::ReplayLevel(replay, moved);
    return p.finished() && p.deaths == 0;
  };
  for (const solver::TapWindow& w : r.windows) {
    const size_t i = static_cast<size_t>(w.index);
    const int earliest = frameOf(events[i - 1].time) + 1 - frameOf(events[i].time);
    const int latest = frameOf(events[i + 1].time) - 1 - frameOf(events[i].time);
    // Every shift inside the window finishes; the first beyond it fails, or meets the neighbour.
    for (int s = -w.framesEarlier; s <= w.framesLater; ++s) EXPECT_TRUE(finishes(i, s)) << "event " << i + 1 << " shift " << s;
    if (-w.framesEarlier > earliest) {
      EXPECT_FALSE(finishes(i, -w.framesEarlier - 1)) << "event " << i + 1;
    } else {
      EXPECT_TRUE(w.reachesPrevious);
    }
    if (w.framesLater < latest) {
      EXPECT_FALSE(finishes(i, w.framesLater + 1)) << "event " << i + 1;
    } else {
      EXPECT_TRUE(w.reachesNext);
    }
  }
}

}  // namespace
