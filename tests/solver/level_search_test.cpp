// The search on a small level: it finds the hop across a gap a hop can clear, the same whatever
// the number of jobs and whether trials start from a forked snapshot or a replay of the prefix,
// and its solution finishes when replayed the way the level tests replay solutions. A gap too
// wide ends the search stuck, naming the platform it stands on and the one beyond the gap.
#include <gtest/gtest.h>

#include "app/lib/level_replay.h"
#include "app/solver/level_search.h"
#include "tests/solver/gap_level.h"

namespace {

// A coarse grid: few trials, so that this runs under the sanitizers too.
solver::SearchOptions Coarse(const std::string& assets, int jobs) {
  solver::SearchOptions o;
  o.level.assetsDir = assets;
  o.level.buildIndex = 1;
  o.jobs = jobs;
  o.releaseCount = 6;
  o.robust = 1;
  o.holdReleases = 1;
  o.holdStartsCs = {5};
  o.holdMinCs = 20;
  o.holdMaxCs = 100;
  o.holdStepCs = 40;
  o.limits.fall = 6;
  return o;
}

TEST(LevelSearch, FindsTheHopAcrossAGapAndItsSolutionReplaysToTheFinish) {
  solvertest::GapLevel level(6.8);
  const solver::SearchResult r = solver::SolveLevel(Coarse(level.Path(), 2));
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.found) << r.stuck.Text();
  ASSERT_EQ(r.hops.size(), 1u);
  EXPECT_FALSE(r.hops[0].HasHold());
  EXPECT_GT(r.stats.simulated, 0);
  EXPECT_GE(r.stats.trials, 4);  // the first release times and the wait

  app::LevelReplayOptions replay;
  replay.assetsDir = level.Path();
  replay.buildIndex = 1;
  const app::LevelReplayResult played = app::ReplayLevel(replay, solver::EventsOf(r.hops));
  EXPECT_TRUE(played.finished()) << app::ToString(played.end);
  EXPECT_EQ(played.deaths, 0);
  EXPECT_NEAR(played.seconds, r.length, 1e-9);
}

TEST(LevelSearch, IsTheSameWhateverTheJobsAndTheWayTrialsRestart) {
  solvertest::GapLevel level(6.8);
  const solver::SearchResult one = solver::SolveLevel(Coarse(level.Path(), 1));
  solver::SearchOptions o = Coarse(level.Path(), 3);
  const solver::SearchResult three = solver::SolveLevel(o);
  o.restart = solver::Restart::Replay;
  const solver::SearchResult replayed = solver::SolveLevel(o);
  ASSERT_TRUE(one.found && three.found && replayed.found);
  for (const solver::SearchResult* r : {&three, &replayed}) {
    ASSERT_EQ(r->hops.size(), one.hops.size());
    for (size_t i = 0; i < one.hops.size(); ++i) {
      EXPECT_EQ(r->hops[i].press, one.hops[i].press);
      EXPECT_EQ(r->hops[i].release, one.hops[i].release);
    }
    EXPECT_EQ(r->length, one.length);
  }
  // More jobs play more of the grid a batch: the same trials with the same jobs, whichever restart.
  EXPECT_EQ(replayed.stats.trials, three.stats.trials);
  // A replay simulates the prefix again for every trial: more simulation for the same answer.
  EXPECT_GT(replayed.stats.simulated, three.stats.simulated);
}

TEST(LevelSearch, AGapTooWideEndsStuckAndNamesBothSidesOfIt) {
  solvertest::GapLevel level(14);
  const solver::SearchResult r = solver::SolveLevel(Coarse(level.Path(), 2));
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_FALSE(r.found);
  ASSERT_TRUE(r.stuck.present);
  EXPECT_EQ(r.stuck.surface, "Start");
  EXPECT_EQ(r.stuck.depth, 0);
  EXPECT_EQ(r.stuck.alive, 0);
  EXPECT_GT(r.stuck.tried, 6);  // the plain hops and the holds
  ASSERT_TRUE(r.stuck.hasBest);
  EXPECT_GT(r.stuck.bestTrial.travel, 4.0f);  // a full hop, short of the far side
  EXPECT_EQ(r.stuck.gap.from, "Start");
  EXPECT_EQ(r.stuck.gap.to, "Far");
  // Start ends 2.8 m on from the feet, Far begins 12.5 m on (to the 5 cm the look ahead steps).
  EXPECT_NEAR(r.stuck.gap.endsAt, 2.8f, 0.06f);
  EXPECT_NEAR(r.stuck.gap.startsAt, 12.5f, 0.06f);
  const std::string text = r.stuck.Text();
  EXPECT_NE(text.find("on Start"), std::string::npos) << text;
  EXPECT_NE(text.find("the next surface is Far"), std::string::npos) << text;
  EXPECT_NE(text.find("a gap of 9."), std::string::npos) << text;
}

}  // namespace
