// The rating: a tap's window agrees with a sweep of that tap's time replayed frame by frame the
// way the level tests replay solutions, the jitter figures count finishing replays, and a
// solution that does not finish is rated as such.
#include <gtest/gtest.h>

#include <cmath>

#include "app/lib/level_replay.h"
#include "app/solver/level_search.h"
#include "app/solver/solution_rating.h"
#include "tests/solver/gap_level.h"

namespace {

using Event = engine::InputTimeline::Event;

app::TimelineEvents Tap(double press, double release) {
  Event down, up;
  down.kind = Event::Down;
  down.pointer = true;
  down.time = press;
  up = down;
  up.kind = Event::Up;
  up.time = release;
  return {down, up};
}

// Replays with event `index` moved by whole frames, outward from its time until the first that
// does not finish, or the first whose frame would meet the neighbouring event's.
int SweepFrames(const app::LevelReplayOptions& level, const app::TimelineEvents& events, size_t index, int dir, int bound) {
  for (int s = 1; s <= bound; ++s) {
    app::TimelineEvents moved = events;
    moved[index].time += dir * s * level.frameDt;
    const app::LevelReplayResult r = app::ReplayLevel(level, moved);
    if (!r.finished() || r.deaths != 0) return s - 1;
  }
  return bound;
}

class RatingOnAGap : public ::testing::Test {
 protected:
  solvertest::GapLevel gap{6.8};
  app::LevelReplayOptions Level() const {
    app::LevelReplayOptions l;
    l.assetsDir = gap.Path();
    l.buildIndex = 1;
    l.maxSeconds = 20;
    return l;
  }
};

TEST_F(RatingOnAGap, ATapsWindowIsWhereASweepOfItsTimeStillFinishes) {
  // A press soon after the first standing moment and a release a little later.
  const app::TimelineEvents events = Tap(0.6, 0.9);
  solver::RatingOptions o;
  o.level = Level();
  o.jobs = 3;
  o.jitterShifts = {0.1};
  o.jitterCounts = {4, 8};
  o.linearFrames = 4;  // beyond four frames the edge is found by bisection
  const solver::Rating r = solver::RateSolution(o, events);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.finished) << r.end;
  ASSERT_EQ(r.windows.size(), 2u);
  EXPECT_EQ(r.length, app::ReplayLevel(Level(), events).seconds);

  const solver::TapWindow& press = r.windows[0];
  const solver::TapWindow& release = r.windows[1];
  EXPECT_TRUE(press.press);
  EXPECT_FALSE(release.press);
  // The release cannot come before the press, nor the press after the release.
  EXPECT_TRUE(release.reachesPrevious);
  EXPECT_TRUE(press.reachesNext);
  const double dt = Level().frameDt;
  for (size_t i = 0; i < 2; ++i) {
    const solver::TapWindow& w = r.windows[i];
    const int earliestFrame = i == 0 ? 1 : static_cast<int>(std::ceil(events[0].time / dt - 1e-6)) + 1;
    const int frame = static_cast<int>(std::ceil(events[i].time / dt - 1e-6));
    const int before = SweepFrames(Level(), events, i, -1, frame - earliestFrame);
    EXPECT_EQ(w.framesEarlier, before) << "event " << i + 1;
    if (i == 0) {
      const int releaseFrame = static_cast<int>(std::ceil(events[1].time / dt - 1e-6));
      EXPECT_EQ(w.framesLater, SweepFrames(Level(), events, i, +1, releaseFrame - 1 - frame));
    }
  }
  // The release later: the hop only starts later, until the end zone's wait no longer fits.
  EXPECT_GT(release.framesLater, 4);
  EXPECT_NEAR(release.Width(), (release.framesEarlier + release.framesLater) * dt, 1e-12);

  ASSERT_EQ(r.jitter.size(), 2u);
  EXPECT_EQ(r.jitter[0].replays, 4);
  EXPECT_EQ(r.jitter[1].replays, 8);
  int finished = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    const app::LevelReplayResult j = app::ReplayLevel(Level(), app::Jitter(events, static_cast<std::uint64_t>(seed), 0.1));
    finished += j.finished() && j.deaths == 0 ? 1 : 0;
    if (seed == 4) {
      EXPECT_EQ(r.jitter[0].finished, finished);
    }
  }
  EXPECT_EQ(r.jitter[1].finished, finished);
}

TEST_F(RatingOnAGap, ASolutionThatDoesNotFinishIsRatedSoWithoutWindows) {
  solver::RatingOptions o;
  o.level = Level();
  o.level.maxSeconds = 6;
  o.jitterCounts = {2};
  o.jitterShifts = {0.03};
  const solver::Rating r = solver::RateSolution(o, {});  // no tap: the character stands for ever
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_FALSE(r.finished);
  EXPECT_TRUE(r.windows.empty());
  EXPECT_EQ(r.Narrowest(), nullptr);
  EXPECT_NE(solver::RatingTable(r).find("does not finish"), std::string::npos);
  EXPECT_FALSE(solver::RatingJson(r)["finished"].get<bool>());
}

}  // namespace
