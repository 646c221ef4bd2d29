// No input leaves the character stuck or falling for ever, in any level of the build list: a player
// pressing and releasing at random (20 seeds a level, 120 s each, the timeline running on across
// deaths and finishes; half the seeds mash, half mostly tap and wait) never breaks the rules of app::PlayWatch. The random player's timeline is
// seeded and alternates presses and releases; the watch names each rule a run breaks. In every
// frame of those runs the player can see the character (app::ViewCheck), also in the 3 s after a
// death, where the limp body may leave the view only once the first second has passed.
//
// The random runs are long (40 minutes of play a level): they run in the release build only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/random_player.h"
#include "app/lib/solution_player.h"
#include "app/lib/view_check.h"
#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"

namespace {

#if defined(HW_SANITIZED)
constexpr bool kHeavyRunsSkipped = true;
#else
constexpr bool kHeavyRunsSkipped = false;
#endif

constexpr int kSeeds = 20;
constexpr double kSeconds = 120;

struct PlayedLevel {
  int buildIndex;
  std::string file;
};

void PrintTo(const PlayedLevel& level, std::ostream* os) { *os << level.file; }

// The levels: every entry of the build list after the launch scene that ships a solution.
std::vector<PlayedLevel> Levels() {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  const std::string assets = app::DefaultAssetsDir();
  e.scenes().LoadBuildList(assets);
  std::vector<PlayedLevel> levels;
  const auto& list = e.scenes().BuildList();
  for (size_t i = 1; i < list.size(); ++i)
    if (app::LoadSolution(assets, list[i])) levels.push_back({static_cast<int>(i), list[i]});
  return levels;
}


TEST(RandomPresses, AlternateFromTheSeedWithinTheTime) {
  app::RandomPlayerOptions o;
  o.seed = 7;
  o.seconds = 60;
  const app::TimelineEvents a = app::RandomPresses(o);
  const app::TimelineEvents b = app::RandomPresses(o);
  ASSERT_GT(a.size(), 20u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time);
    EXPECT_EQ(a[i].kind, i % 2 == 0 ? engine::InputTimeline::Event::Down : engine::InputTimeline::Event::Up);
    EXPECT_TRUE(a[i].pointer);
    if (i > 0) {
      EXPECT_GT(a[i].time, a[i - 1].time);
    }
  }
  EXPECT_LT(a[a.size() - 2].time, 60.0) << "the last press comes before the end";
  o.seed = 8;
  EXPECT_NE(app::RandomPresses(o)[0].time, a[0].time) << "another seed, other times";
}


app::CharacterState Still(bool attached = false, bool dead = false) {
  app::CharacterState c;
  c.present = true;
  c.attached = attached;
  c.dead = dead;
  return c;
}

// Feeds the watch `seconds` of frames of one state, from `from`.
double Hold(app::PlayWatch& watch, engine::Engine& e, double from, double seconds, const app::CharacterState& c,
            int loadedIndex = -1) {
  double t = from;
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    t += 1.0 / 60;
    watch.AfterFrame(app::LevelPlayFrame{e, t, i == 0 ? loadedIndex : -1, c});
  }
  return t;
}

TEST(PlayWatch, NamesEachBrokenRuleOnce) {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  struct Case {
    const char* name;
    std::vector<std::pair<app::CharacterState, double>> frames;
    size_t violations;
    const char* first;
  };
  app::CharacterState falling = Still();
  falling.vy = -20;
  const Case cases[] = {
      {"standing on its heels for ever", {{Still(true), 30}}, 0, ""},
      {"still off its heels for 2.9 s, then landing", {{Still(), 2.9}, {Still(true), 5}}, 0, ""},
      {"still off its heels for 3.1 s", {{Still(), 3.1}}, 1, "stuck"},
      {"falling for 9 s", {{falling, 9}}, 1, "falling for ever"},
      {"falling for 7 s, then a death", {{falling, 7}, {Still(false, true), 3}}, 0, ""},
      {"dead for 4 s without a reload", {{Still(false, true), 4}}, 1, "a death"},
  };
  for (const Case& c : cases) {
    app::PlayWatch watch;
    double t = 0;
    for (const auto& [state, seconds] : c.frames) t = Hold(watch, e, t, seconds, state);
    ASSERT_EQ(watch.Violations().size(), c.violations) << c.name;
    if (c.violations) {
      EXPECT_EQ(watch.Violations()[0].rfind(c.first, 0), 0u) << c.name << ": " << watch.Violations()[0];
    }
  }
}

TEST(PlayWatch, AReloadStartsTheCountsAgain) {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  app::PlayWatch watch;
  double t = Hold(watch, e, 0, 2.5, Still());
  t = Hold(watch, e, t, 2.5, Still(), /*loadedIndex=*/1);
  t = Hold(watch, e, t, 3.0, Still(false, true));
  Hold(watch, e, t, 1.0, Still(), /*loadedIndex=*/1);
  EXPECT_TRUE(watch.Violations().empty()) << watch.Violations()[0];
  EXPECT_NEAR(watch.LongestStill(), 2.5, 0.02);
}

TEST(PlayLevel, PlaysATimelineFromTheLevelsLoadTheSameWayEachTime) {
  // Level 1 from its load: a tap at 1.2 s jumps, the character's state is read after every frame,
  // and a second run is the same run.
  app::TimelineEvents taps = engine::InputTimeline::Parse("1.2 down pointer\n1.38 up pointer\n", "test").Events();
  app::LevelPlayOptions options;
  options.buildIndex = 1;
  options.seconds = 4;
  auto run = [&](std::vector<app::CharacterState>* states) {
    return app::PlayLevel(options, taps, nullptr,
                          [&](const app::LevelPlayFrame& f) { states->push_back(f.character); });
  };
  std::vector<app::CharacterState> a, b;
  const app::LevelPlayResult r = run(&a);
  run(&b);
  EXPECT_EQ(r.deaths, 0);
  EXPECT_EQ(r.reloads, 0);
  EXPECT_NEAR(r.seconds, 4.0, 1e-6);
  ASSERT_EQ(a.size(), 240u);
  ASSERT_TRUE(a[60].present);
  EXPECT_TRUE(a[60].attached) << "standing at 1 s";
  EXPECT_FALSE(a[90].attached) << "in the air after the tap";
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].y, b[i].y) << "frame " << i;
}

class RandomPlayer : public ::testing::TestWithParam<PlayedLevel> {};

TEST_P(RandomPlayer, IsNeverStuckAndNeverFallsWithoutAReload) {
  if (kHeavyRunsSkipped) GTEST_SKIP() << "long play runs are for the release build";
  const PlayedLevel& level = GetParam();
  std::string failures;
  int deaths = 0, finishes = 0;
  double longestStill = 0, longestAirborne = 0, longestLost = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // Half the seeds mash and hold at random; the other half mostly tap and wait, and get further.
    app::RandomPlayerOptions presses;
    presses.seed = static_cast<std::uint64_t>(seed);
    presses.seconds = kSeconds;
    if (seed % 2 == 0) presses = app::RandomPlayerOptions::Careful(static_cast<std::uint64_t>(seed), kSeconds);
    app::LevelPlayOptions options;
    options.buildIndex = level.buildIndex;
    options.seconds = kSeconds;
    options.seed = static_cast<std::uint64_t>(seed);
    app::PlayWatch watch;
    app::ViewCheck view;
    const app::LevelPlayResult r =
        app::PlayLevel(options, app::RandomPresses(presses), nullptr, [&](const app::LevelPlayFrame& f) {
          watch.AfterFrame(f);
          view.AfterFrame(f.engine, f.time, f.loadedIndex >= 0);
        });
    deaths += r.deaths;
    finishes += r.finishes;
    longestStill = std::max(longestStill, watch.LongestStill());
    longestAirborne = std::max(longestAirborne, watch.LongestAirborne());
    for (const std::string& v : watch.Violations()) failures += "\n  seed " + std::to_string(seed) + ": " + v;
    longestLost = std::max(longestLost, view.Longest());
    if (!view.Stretches().empty())
      failures += "\n  seed " + std::to_string(seed) + ": the character was lost from view\n" + view.Report(6);
  }
  std::printf("[ random ] %s: %d seeds x %.0f s: %d deaths, %d finishes; longest still %.2f s, off the heels %.2f s, "
              "out of view %.2f s\n",
              level.file.c_str(), kSeeds, kSeconds, deaths, finishes, longestStill, longestAirborne, longestLost);
  EXPECT_TRUE(failures.empty()) << level.file << ":" << failures;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RandomPlayer, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<PlayedLevel>& info) {
                           return "Level" + std::to_string(info.param.buildIndex);
                         });

}  // namespace
