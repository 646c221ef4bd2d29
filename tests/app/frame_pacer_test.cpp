// The frame pacer against displays of many refresh rates, with the jitter real display frames have.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/lib/frame_pacer.h"

namespace {

// Display frames at hz for the given seconds, each off by up to jitterMs (a fixed pattern, so the
// test is the same every run); returns the game frames run at each display frame.
std::vector<int> Play(app::FramePacer& pacer, double hz, double seconds, int target, double jitterMs = 0,
                      double start = 100) {
  std::vector<int> due;
  // Rounds to whole intervals (59.94 Hz for 10 s is 599.4, so 599). The loop below includes both
  // ends, so the result holds n + 1 entries, entry 0 being the first display frame.
  const int n = static_cast<int>(std::lround(hz * seconds));
  for (int i = 0; i <= n; ++i) {
    const double wobble = jitterMs / 1000.0 * std::sin(i * 2.399);
    due.push_back(pacer.FramesDue(start + i / hz + wobble, target));
  }
  return due;
}

// Adds the entries from index from on; passing 1 leaves out the display frame that starts the
// clock.
int Sum(const std::vector<int>& v, size_t from = 0) {
  int s = 0;
  for (size_t i = from; i < v.size(); ++i) s += v[i];
  return s;
}

TEST(FramePacer, RunsTheTargetRateOnAnyDisplayAndNeverFaster) {
  struct Case {
    double hz;
    double jitterMs;
  };
  for (const Case c : {Case{30, 1.5}, Case{50, 1}, Case{59.94, 1.5}, Case{60, 0}, Case{60, 2}, Case{75, 1},
                       Case{90, 1}, Case{120, 1}, Case{144, 0.5}, Case{240, 0.3}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitterMs << " ms");
    app::FramePacer pacer;
    const std::vector<int> due = Play(pacer, c.hz, 10, 60, c.jitterMs);
    const int frames = Sum(due, 1);  // the first display frame starts the clock
    EXPECT_LE(frames, 601) << "never more than the target";
    // 59.94 Hz takes the stricter branch: its 599 display frames after the first must yield at
    // least 599 game frames. From 60 Hz up, five short of the 600 due in 10 s is accepted.
    EXPECT_GE(frames, c.hz >= 60 ? 595 : 599);
    for (int d : due) EXPECT_LE(d, 2);
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(), 1.0 / 60);
  }
}

TEST(FramePacer, SixtyHertzRunsOneFrameEachThirtyTwoAndOneHundredTwentyEveryOther) {
  app::FramePacer at60;
  for (int d : Play(at60, 60, 5, 60, 1.5)) EXPECT_EQ(d, 1);
  app::FramePacer at30;
  std::vector<int> due30 = Play(at30, 30, 5, 60, 1.5);
  for (size_t i = 1; i < due30.size(); ++i) EXPECT_EQ(due30[i], 2) << "display frame " << i;
  app::FramePacer at120;
  std::vector<int> due120 = Play(at120, 120, 5, 60, 1);
  // Neighbours that sum to 1 mean strict alternation of 0 and 1. Starting at 2 keeps entry 0,
  // which has no frame before it, out of the pairs.
  for (size_t i = 2; i < due120.size(); ++i) EXPECT_EQ(due120[i] + due120[i - 1], 1) << "display frame " << i;
  app::FramePacer target30;
  EXPECT_EQ(Sum(Play(target30, 60, 10, 30, 1), 1), 300) << "a target of 30 on a 60 Hz display";
}

TEST(FramePacer, WithoutATargetEachDisplayFrameRunsOneFrameOfItsOwnLength) {
  app::FramePacer pacer;
  EXPECT_EQ(pacer.FramesDue(5.0, -1), 1);
  EXPECT_EQ(pacer.FrameSeconds(), 0);
  EXPECT_EQ(pacer.FramesDue(5.008, -1), 1);
  EXPECT_NEAR(pacer.FrameSeconds(), 0.008, 1e-12);
  // A target of 0 works like -1. The gap of 9.0 - 5.008 = 3.992 s is cut to 0.25 s.
  EXPECT_EQ(pacer.FramesDue(9.0, 0), 1);
  EXPECT_DOUBLE_EQ(pacer.FrameSeconds(), 0.25) << "a stall counts as a quarter of a second";
}

TEST(FramePacer, AStallIsDroppedNotCaughtUpAndARestartForgetsTheGap) {
  app::FramePacer pacer;
  Play(pacer, 60, 1, 60);
  // Play ended at 100 + 60/60 = 101, so this is a gap of 2 s, worth 120 frames at the target.
  EXPECT_EQ(pacer.FramesDue(101 + 2.0, 60), app::FramePacer::kMaxFramesPerDisplayFrame);
  EXPECT_EQ(pacer.FramesDue(101 + 2.0 + 1.0 / 60, 60), 1) << "the rest of the stall is gone";

  pacer.Restart();
  EXPECT_EQ(pacer.FramesDue(500, 60), 1) << "a resumed page runs one frame, not the hidden time";
  EXPECT_EQ(pacer.FramesDue(500 + 1.0 / 60, 60), 1);
  // The last call was at 500 + 1/60, so 499 lies about a second in its past.
  EXPECT_EQ(pacer.FramesDue(499, 60), 0) << "a clock that goes back runs nothing";
}

}  // namespace
