// The page's default pixel ratio against displays that keep up and displays that fall behind.
#include <gtest/gtest.h>

#include "app/lib/pixel_ratio_governor.h"

namespace {

// Display frames at hz for the given seconds from start; returns the ratio after the last one.
double Display(app::PixelRatioGovernor& g, double hz, double seconds, double start = 10) {
  double r = g.Ratio();
  for (int i = 0; i <= static_cast<int>(hz * seconds); ++i) r = g.AtDisplayFrame(start + i / hz);
  return r;
}

TEST(PixelRatioGovernor, StartsAtTheScreensRatioCappedAtTwo) {
  struct Case {
    double screen, start;
  };
  for (const Case c : {Case{3, 2}, Case{2.625, 2}, Case{2, 2}, Case{1.5, 1.5}, Case{1, 1}, Case{0.5, 1}, Case{0, 1}}) {
    app::PixelRatioGovernor g(c.screen);
    EXPECT_EQ(g.Ratio(), c.start) << "screen ratio " << c.screen;
  }
}

TEST(PixelRatioGovernor, KeepsTheRatioOnADisplayThatKeepsUp) {
  for (double hz : {60.0, 90.0, 120.0}) {
    app::PixelRatioGovernor g(3);
    EXPECT_EQ(Display(g, hz, 30), 2) << hz << " Hz";
  }
}

TEST(PixelRatioGovernor, StepsDownWhileTheDisplayFallsBehindAndNeverBelowOne) {
  app::PixelRatioGovernor slow(3);
  // 33 frames a second at ratio 2 aims at 2 × √(33/60) = 1.48: 1.25 in quarter steps.
  EXPECT_EQ(Display(slow, 33, 3.2), 1.25);
  app::PixelRatioGovernor slight(2);
  EXPECT_EQ(Display(slight, 48, 3.2), 1.75) << "a quarter at least";
  app::PixelRatioGovernor crawling(2);
  EXPECT_EQ(Display(crawling, 12, 60), 1);
}

TEST(PixelRatioGovernor, StallsAndTheWarmUpAreNotMeasured) {
  app::PixelRatioGovernor g(2);
  double t = 10;
  // Warm-up at 5 frames a second (a level loading), then half-second stalls between bursts of
  // 60 Hz frames: what is measured keeps up.
  for (int i = 0; i < 5; ++i) g.AtDisplayFrame(t += 0.2);
  for (int burst = 0; burst < 20; ++burst) {
    t += 0.5;
    for (int i = 0; i < 30; ++i) g.AtDisplayFrame(t += 1.0 / 60);
  }
  EXPECT_EQ(g.Ratio(), 2);
  g.Restart();
  EXPECT_EQ(Display(g, 60, 5, t + 100), 2);
}

}  // namespace
