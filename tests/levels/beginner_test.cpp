// A beginner finishes levels 1-4 at the first try: one who waits for each landing and then taps
// (and taps again when a tap did not jump), and one who presses a little before each touchdown and
// lets go once the heels have stuck. One who holds through a slide's end lands or dies.
//
// Long play runs: release build only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/random_player.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics.h"

namespace {

#if defined(HW_SANITIZED)
constexpr bool kHeavyRunsSkipped = true;
#else
constexpr bool kHeavyRunsSkipped = false;
#endif

// A beginner: taps a while after each landing, and taps again when a tap did not jump (a release
// while the body is still straightening is not a jump). An eager one also presses shortly before
// every touchdown (as soon as the fall would reach a platform within pressLead seconds) and lets
// go once the heels have stuck.
struct Beginner {
  double restAfterLanding = 0.6;
  double hold = 0.15;
  double pressLead = -1;  // < 0: never presses in the air
  double releaseAfterLanding = 0.12;
  bool holdAcrossSlides = false;  // presses as a slide starts and holds until the heels stick
  double releaseAfterSlide = -1;  // >= 0: or until this long after the slide's end

  bool down = false;
  double downAt = 0, upAt = -10, landedAt = -1;
  bool wasAttached = false;
  bool wasSliding = false;
  double slideEndedAt = -1;
  bool earlyHeld = false;
  app::CharacterState last;

  void Before(engine::Engine& engine, double t) {
    engine::InputState& input = engine::InputState::Of(engine);
    if (down) {
      const bool releaseTap = !earlyHeld && t - downAt >= hold;
      const bool releaseEarly = earlyHeld && last.attached && t - landedAt >= releaseAfterLanding;
      const bool releaseLost = earlyHeld && !last.attached && !last.sliding && t - downAt > 2.5;  // missed it
      const bool releaseAfterLaunch = earlyHeld && releaseAfterSlide >= 0 && slideEndedAt >= 0 && !last.sliding &&
                                      t - slideEndedAt >= releaseAfterSlide;
      if (releaseTap || releaseEarly || releaseLost || releaseAfterLaunch) {
        input.PointerUp();
        down = false;
        earlyHeld = false;
        upAt = t;
      }
      return;
    }
    if (holdAcrossSlides && last.sliding && slideEndedAt < 0) {
      input.PointerDown();
      down = true;
      earlyHeld = true;
      downAt = t;
      return;
    }
    if (last.dead || last.sliding) return;
    if (last.attached && landedAt >= 0 && t - landedAt >= restAfterLanding && t - upAt >= restAfterLanding) {
      input.PointerDown();
      down = true;
      downAt = t;
      return;
    }
    if (pressLead > 0 && !last.attached && last.vy < -1.0) {
      engine::RaycastHit hit;
      const engine::Vector3 from{last.x, last.y + 0.05f, last.z};
      if (engine::Physics::Raycast(from, {0, -1, 0}, 30.0f, hit, engine::LayerMask::Of(0), false) &&
          (hit.distance - 0.05f) / -last.vy <= pressLead) {
        input.PointerDown();
        down = true;
        earlyHeld = true;
        downAt = t;
      }
    }
  }

  void After(const app::LevelPlayFrame& f) {
    if (f.loadedIndex >= 0) {
      Beginner fresh;
      fresh.restAfterLanding = restAfterLanding;
      fresh.hold = hold;
      fresh.pressLead = pressLead;
      fresh.releaseAfterLanding = releaseAfterLanding;
      fresh.holdAcrossSlides = holdAcrossSlides;
      fresh.releaseAfterSlide = releaseAfterSlide;
      *this = fresh;
      return;
    }
    last = f.character;
    if (last.attached && !wasAttached) landedAt = f.time;
    if (!last.sliding && wasSliding) slideEndedAt = f.time;
    wasAttached = last.attached;
    wasSliding = last.sliding;
  }
};

struct BeginnerRun {
  app::LevelPlayResult result;
  double firstFinishAt = -1;
  int deathsBeforeFinish = 0;
  std::vector<std::string> violations;
};

BeginnerRun PlayAsBeginner(int buildIndex, Beginner beginner) {
  BeginnerRun run;
  app::LevelPlayOptions options;
  options.buildIndex = buildIndex;
  options.seconds = 90;
  int deaths = 0;
  app::PlayWatch watch;
  run.result = app::PlayLevel(
      options, {}, [&](engine::Engine& e, double t) { beginner.Before(e, t); },
      [&](const app::LevelPlayFrame& f) {
        for (const auto& e : f.engine.frameRecord().events)
          if (e.event == "OnDeath" && run.firstFinishAt < 0) ++deaths;
        if (f.loadedIndex > buildIndex && run.firstFinishAt < 0) {
          run.firstFinishAt = f.time;
          run.deathsBeforeFinish = deaths;
        }
        beginner.After(f);
        watch.AfterFrame(f);
      });
  run.violations = watch.Violations();
  if (run.firstFinishAt < 0) run.deathsBeforeFinish = deaths;
  return run;
}

struct BeginnerCase {
  const char* name;
  double pressLead;
  bool holdAcrossSlides = false;
};

class FirstLevels : public ::testing::TestWithParam<int> {};

TEST_P(FirstLevels, ABeginnerFinishesAtTheFirstTry) {
  if (kHeavyRunsSkipped) GTEST_SKIP() << "long play runs are for the release build";
  const int level = GetParam();
  const BeginnerCase cases[] = {{"waits for the landing, then taps", -1},
                                {"presses 0.05 s before touchdown", 0.05},
                                {"presses 0.08 s before touchdown", 0.08},
                                {"presses 0.1 s before touchdown", 0.1}};
  for (const BeginnerCase& c : cases) {
    Beginner b;
    b.pressLead = c.pressLead;
    b.holdAcrossSlides = c.holdAcrossSlides;
    const BeginnerRun run = PlayAsBeginner(level, b);
    std::printf("[ beginner ] level %d, %s: finished at %.2f s, %d deaths before\n", level, c.name, run.firstFinishAt,
                run.deathsBeforeFinish);
    EXPECT_GT(run.firstFinishAt, 0) << "level " << level << ", a beginner who " << c.name << " does not finish";
    EXPECT_EQ(run.deathsBeforeFinish, 0) << "level " << level << ", a beginner who " << c.name;
    for (const std::string& v : run.violations) ADD_FAILURE() << "level " << level << ", a beginner who " << c.name << ": " << v;
  }
}

INSTANTIATE_TEST_SUITE_P(OneToFour, FirstLevels, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// Holding the tap through a slide's end spins the character as it is launched: it lands on its
// heels or dies, and the level reloads; it never lies still, falls for ever or sinks into the
// platform it lands on.
TEST(SlideLevel, HoldingTheTapAcrossTheSlidesEndLandsOrDies) {
  if (kHeavyRunsSkipped) GTEST_SKIP() << "long play runs are for the release build";
  // Let go this long after the launch (or at the landing, whichever comes first).
  for (double release : {0.0, 0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 5.0}) {
    Beginner b;
    b.holdAcrossSlides = true;
    b.releaseAfterSlide = release;
    const BeginnerRun run = PlayAsBeginner(3, b);
    std::printf("[ slide ] held until %.2f s after the launch: %d deaths, %d finishes\n", release, run.result.deaths,
                run.result.finishes);
    EXPECT_GT(run.result.deaths + run.result.finishes, 0);
    for (const std::string& v : run.violations) ADD_FAILURE() << "held until " << release << " s after the launch: " << v;
  }
}

}  // namespace
