// The solution player behind --autoplay and the level tests: solutions start at each load of
// their level, other levels get no input, and the jitter moves presses and releases only, within
// the bound, deterministically.
#include <gtest/gtest.h>

#include <cmath>

#include "app/lib/app_options.h"
#include "app/lib/solution_player.h"
#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace {

using app::SolutionPlayer;
using app::TimelineEvents;

TimelineEvents Parse(const char* text) { return engine::InputTimeline::Parse(text, "test").Events(); }

// Level 0 has no solution file and level 1 has one, so a single player shows both cases. The
// scenes are empty: only the build order, the clock and the key state matter here.
TEST(SolutionPlayer, EachLoadOfALevelStartsItsSolutionAgainFromTheLoad) {
  hwtest::TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
  assets.Write("scenes/a.json", R"({"name": "A", "objects": []})");
  assets.Write("scenes/b.json", R"({"name": "B", "objects": []})");
  assets.Write("solutions/b.txt", "0.5 down space\n0.6 up space\n");
  hwtest::TestEngine e;
  e->scenes().LoadBuildList(assets.path());
  // Needs the build list loaded first, since the solutions are looked up for its entries.
  SolutionPlayer player = SolutionPlayer::ForBuildList(*e);
  EXPECT_FALSE(player.HasSolution(0));
  ASSERT_TRUE(player.HasSolution(1));

  // BeforeFrame gets the time the coming frame will reach, one step past the clock, so an event
  // due in that frame is in place before RunFrame reads it. Rounding keeps a product just under a
  // whole number from losing a frame. The count is added to, so callers reset it themselves.
  auto run = [&](double seconds, int* downs) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      player.BeforeFrame(*e, e->clock().realtimeSinceStartup + 1.0 / 60);
      e->RunFrame(1.0 / 60);
      if (engine::InputState::Of(*e).GetKeyDown(engine::KeyCode::Space)) *downs += 1;
    }
  };
  int downs = 0;
  e->LoadFirstScene(0);
  run(1.0, &downs);
  EXPECT_EQ(downs, 0) << "a level without a solution gets no input";
  e->scenes().RequestLoad(1);
  run(1.0 / 60, &downs);  // the load happens at the end of this frame
  // Read after the loading frame, this is the zero that the solution's times count from.
  const double loadedAt = e->clock().realtimeSinceStartup;
  // Negative means no press yet; the loop stops at the first one, and if none comes in 60 frames
  // the check below fails.
  double pressedAt = -1;
  for (int i = 0; i < 60 && pressedAt < 0; ++i) {
    player.BeforeFrame(*e, e->clock().realtimeSinceStartup + 1.0 / 60);
    e->RunFrame(1.0 / 60);
    if (engine::InputState::Of(*e).GetKeyDown(engine::KeyCode::Space)) pressedAt = e->clock().realtimeSinceStartup;
  }
  // A press shows only at a frame's end, so it may be off by up to one frame.
  EXPECT_NEAR(pressedAt - loadedAt, 0.5, 1.0 / 60 + 1e-9);
  // Plays past the release at 0.6 s, so the key is up again before the reload.
  run(0.5, &downs);
  e->scenes().RequestLoad(1);  // a reload, as after a death
  run(1.0 / 60, &downs);
  downs = 0;
  run(1.0, &downs);
  EXPECT_EQ(downs, 1) << "the reload played the solution again";
}

TEST(SolutionPlayer, JitterMovesPressesAndReleasesWithinTheBoundAndIsSeeded) {
  // The press at 0.01 s lies closer to zero than the 0.03 bound, so a shift back could go
  // negative. The other gaps exceed twice the bound, so no two events can swap places.
  TimelineEvents base = Parse("0.01 down space\n0.5 move 10 20\n1.0 up space\n2.0 down pointer\n2.2 up pointer\n");
  TimelineEvents a = app::Jitter(base, 7, 0.03), b = app::Jitter(base, 7, 0.03), c = app::Jitter(base, 8, 0.03);
  ASSERT_EQ(a.size(), base.size());
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time) << "the same seed gives the same replay";
    differs = differs || a[i].time != c[i].time;
    EXPECT_GE(a[i].time, 0.0);
    if (i > 0) {
      EXPECT_LE(a[i - 1].time, a[i].time) << "sorted by time";
    }
  }
  EXPECT_TRUE(differs);
  for (size_t i = 0; i < base.size(); ++i) {
    const auto& e = base[i];
    // Find the shifted event of the same kind and key (each is unique here).
    for (const auto& j : a) {
      if (j.kind != e.kind || j.pointer != e.pointer || j.key != e.key) continue;
      {
        if (e.kind == engine::InputTimeline::Event::Move) {
          EXPECT_EQ(j.time, e.time) << "moves stay";
        } else {
          EXPECT_LE(std::abs(j.time - e.time), 0.03 + 1e-9);
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST(SolutionPlayer, AutoplayIsAnOptionOfBothModesAndExcludesAnInputTimeline) {
  EXPECT_TRUE(app::ParseOptions({"--headless", "--autoplay"}).autoplay);
  EXPECT_TRUE(app::ParseOptions({"--autoplay"}).autoplay);
  EXPECT_FALSE(app::ParseOptions({"--headless"}).autoplay);
  EXPECT_THROW(app::ParseOptions({"--headless", "--autoplay", "--input", "x.txt"}), app::UsageError);
  // The option is a bare flag, so giving it a value is a usage error too.
  EXPECT_THROW(app::ParseOptions({"--autoplay=1"}), app::UsageError);
}

}  // namespace
