// The character is drawn between its last two physics steps: at 60 frames a second with steps of
// 0.01 s a frame holds one step or two, so the simulated root moves by two steps, two, then one;
// the drawn root moves by the same amount every frame. The simulation itself is untouched, and a
// portal's jump is drawn at once, never smeared across the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/lib/level_replay.h"
#include "app/lib/solution_player.h"
#include "app/lib/app_options.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/draw_interpolation.h"
#include "ozk_vantrel/pm_flipper.h"

namespace {

struct Sample {
  engine::Vector3 simulated, drawn;
  bool airborne;
};

std::vector<Sample> Play(int buildIndex, double seconds) {
  app::LevelReplayOptions o;
  o.buildIndex = buildIndex;
  o.maxSeconds = seconds;
  const auto solution = app::LoadSolution(app::DefaultAssetsDir(), "scenes/level" + std::to_string(buildIndex) + ".json");
  std::vector<Sample> out;
  app::ReplayLevel(o, solution.value_or(app::TimelineEvents{}), [&](engine::Engine& e, double, bool loaded) {
    auto* flipper = engine::FindObjectOfType<Ozk::Vantrel::PMFlipper>();
    if (loaded || !flipper) return;
    Sample s;
    s.simulated = flipper->transform().Position();
    engine::Quaternion q;
    engine::DrawInterpolation::DrawnPose(flipper->transform(), s.drawn, q);
    const auto& p = e.frameRecord().extras["player"];
    s.airborne = !p.value("attached", true) && !p.value("sliding", false) && !p.value("dead", false);
    out.push_back(s);
  });
  return out;
}

// Per frame along the way of a hop: the largest over the smallest step of consecutive frames.
double WorstUnevenness(const std::vector<Sample>& samples, bool drawn) {
  double worst = 1;
  for (size_t i = 3; i < samples.size(); ++i) {
    if (!samples[i].airborne || !samples[i - 1].airborne || !samples[i - 2].airborne || !samples[i - 3].airborne) continue;
    auto z = [&](size_t k) { return drawn ? samples[k].drawn.z : samples[k].simulated.z; };
    const double a = std::fabs(z(i) - z(i - 1)), b = std::fabs(z(i - 1) - z(i - 2));
    if (std::min(a, b) < 0.02) continue;  // standing still along z: nothing to judge
    worst = std::max(worst, std::max(a, b) / std::min(a, b));
  }
  return worst;
}

TEST(DrawInterpolation, TheDrawnRootMovesEvenlyInFlightWhileTheSimulatedOneMovesByTheStep) {
  const std::vector<Sample> samples = Play(1, 12);
  ASSERT_GT(samples.size(), 300u);
  // Two steps against one: the simulation's own judder, left as it is.
  EXPECT_GT(WorstUnevenness(samples, false), 1.8);
  EXPECT_LT(WorstUnevenness(samples, true), 1.15);
  // Never more than a step's way from the simulated pose.
  for (const Sample& s : samples) EXPECT_LT(engine::Vector3::Distance(s.drawn, s.simulated), 0.25f);
}

TEST(DrawInterpolation, APortalJumpIsDrawnAtOnce) {
  const std::vector<Sample> samples = Play(6, 14);
  int jumps = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    const float simulated = engine::Vector3::Distance(samples[i].simulated, samples[i - 1].simulated);
    const float drawn = engine::Vector3::Distance(samples[i].drawn, samples[i - 1].drawn);
    if (simulated > 3) {
      ++jumps;
      EXPECT_LT(engine::Vector3::Distance(samples[i].drawn, samples[i].simulated), 0.25f) << "frame " << i;
    } else {
      EXPECT_LT(drawn, 1.0f) << "frame " << i << ": drawn half-way through a jump";
    }
  }
  EXPECT_GE(jumps, 1) << "the level's portal was not passed";
}

}  // namespace
