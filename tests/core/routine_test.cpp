#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/gui.h"
#include "engine/core/time.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

struct Waiter : Component {
  std::vector<std::string> marks;
  Routine GameWait(double s) {
    marks.push_back("begin");
    co_await WaitForSeconds(s);
    marks.push_back("game@" + std::to_string(Time::RealtimeSinceStartup()));
  }
  Routine RealWait(double s) {
    co_await WaitForSecondsRealtime(s);
    marks.push_back("real");
  }
  Routine Forever() {
    for (;;) {
      marks.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Failing() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    marks.push_back("end");
  }
};

TEST(Routines, FirstStepRunsInsideTheStartCall) {
  hwtest::TestEngine e;
  auto& w = GameObject::Create().AddComponent<Waiter>();
  w.StartCoroutine(w.GameWait(0.5));
  ASSERT_EQ(w.marks.size(), 1u);
  EXPECT_EQ(w.marks[0], "begin");
}

TEST(Routines, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  hwtest::TestEngine e;
  auto& w = GameObject::Create().AddComponent<Waiter>();
  Time::SetTimeScale(0.1f);
  w.StartCoroutine(w.GameWait(0.5));
  w.StartCoroutine(w.RealWait(1.0));
  e.Seconds(1.1);
  EXPECT_EQ(w.marks.size(), 2u) << "the real wait is over, the game wait is not";
  EXPECT_EQ(w.marks.back(), "real");
  Time::SetTimeScale(0);
  e.Seconds(10);
  EXPECT_EQ(w.marks.size(), 2u) << "game time stands still at scale 0";
  Time::SetTimeScale(1);
  e.Seconds(0.5);
  EXPECT_EQ(w.marks.size(), 3u);
}

TEST(Routines, EndWithTheirObjectAndWhenItIsDeactivated) {
  hwtest::TestEngine e;
  GameObject& a = GameObject::Create("A");
  auto& wa = a.AddComponent<Waiter>();
  wa.StartCoroutine(wa.Forever());
  e.Frames(3);
  EXPECT_EQ(wa.marks.size(), 4u) << "one step at the start and one a frame";
  a.SetActive(false);
  e.Frames(3);
  a.SetActive(true);
  e.Frames(3);
  EXPECT_EQ(wa.marks.size(), 4u) << "a deactivated object's routines stop for good";

  GameObject& b = GameObject::Create("B");
  auto& wb = b.AddComponent<Waiter>();
  wb.StartCoroutine(wb.Forever());
  Destroy(&b);
  e.Frames(3);
  EXPECT_EQ(e->routines().Count(), 0u);
}

TEST(Routines, AFailingRoutineEndsAloneAndIsLogged) {
  hwtest::TestEngine e;
  hwtest::LogCapture log;
  auto& w = GameObject::Create("W").AddComponent<Waiter>();
  w.StartCoroutine(w.Failing());
  w.StartCoroutine(w.Forever());
  w.StartCoroutine(w.EndOfFrame());
  e.Frames(3);
  EXPECT_EQ(log.Count("boom"), 1);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "tick"), 4);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "end"), 1);
}

struct SelfStopper : Component {
  int after = 0;
  Routine StopOwnRoutines() {
    co_await NextFrame();
    StopAllCoroutines();
    ++after;  // the step goes on to its next wait; the routine is not resumed again
    co_await NextFrame();
    ++after;
  }
  Routine DeactivateOwnObject() {
    co_await NextFrame();
    gameObject().SetActive(false);
    ++after;
    co_await NextFrame();
    ++after;
  }
  Routine StopAtFirstStep() {
    StopAllCoroutines();
    ++after;
    co_await NextFrame();
    ++after;
  }
};

// A routine that stops itself (directly, or by deactivating its own object) is inside its step at
// that moment: the stop must not free the routine under it.
TEST(Routines, ARoutineStoppingItselfEndsAfterItsStep) {
  struct Case {
    const char* name;
    Routine (SelfStopper::*body)();
  };
  for (Case c : {Case{"StopAllCoroutines", &SelfStopper::StopOwnRoutines},
                 Case{"SetActive(false)", &SelfStopper::DeactivateOwnObject},
                 Case{"at the first step", &SelfStopper::StopAtFirstStep}}) {
    SCOPED_TRACE(c.name);
    hwtest::TestEngine e;
    auto& s = GameObject::Create().AddComponent<SelfStopper>();
    s.StartCoroutine((s.*c.body)());
    e.Frames(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(e->routines().Count(), 0u);
  }
}

struct DepthSetter : Component {
  Routine Later() {
    co_await NextFrame();
    GUI::SetDepth(5);  // set from a later step: kept for this component, as from its own hooks
  }
  void OnGUI() override { GUI::Label({0, 0, 10, 10}, "x"); }
};

TEST(Routines, StepsRunAsTheirOwner) {
  hwtest::TestEngine e;
  auto& d = GameObject::Create().AddComponent<DepthSetter>();
  d.StartCoroutine(d.Later());
  e.Frames(2);
  ASSERT_EQ(e->guiCommands().size(), 1u);
  EXPECT_EQ(e->guiCommands()[0].depth, 5);
}

// Stopping is per owner: a component's routines end, the others' go on, and a finished routine
// already gone from the scheduler is not touched again.
TEST(Routines, StoppingOneOwnersRoutinesLeavesEveryOtherOwnersRunning) {
  hwtest::TestEngine e;
  GameObject& o = GameObject::Create("O");
  auto& a = o.AddComponent<Waiter>();
  auto& b = o.AddComponent<Waiter>();
  auto& c = GameObject::Create("P").AddComponent<Waiter>();
  a.StartCoroutine(a.GameWait(0));  // finishes in the next frame
  for (Waiter* w : {&a, &b, &c}) w->StartCoroutine(w->Forever());
  e.Frames(2);
  a.StopAllCoroutines();
  a.StopAllCoroutines();  // twice is harmless
  e.Frames(2);
  auto ticks = [](const Waiter& w) { return std::count(w.marks.begin(), w.marks.end(), "tick"); };
  EXPECT_EQ(ticks(a), 3);
  EXPECT_EQ(ticks(b), 5);
  EXPECT_EQ(ticks(c), 5);
  a.StartCoroutine(a.Forever());  // an owner that was stopped can start again
  Destroy(&b);
  e.Frames(2);
  EXPECT_EQ(ticks(a), 6);
  EXPECT_EQ(ticks(c), 7);
  EXPECT_EQ(e->routines().Count(), 2u);
}

// One coroutine a clock: a single one awaiting either kind of wait in the branches of an if
// crashes clang 14 at -O3 (while it splits the coroutine).
struct FrameOfEnd : Component {
  std::int64_t ended = -1;
  Routine WaitGame(double seconds) {
    co_await WaitForSeconds(seconds);
    ended = Time::FrameCount();
  }
  Routine WaitReal(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    ended = Time::FrameCount();
  }
};

// A wait of N seconds ends on the first frame by which N seconds have passed, counted to within
// 1e-5 s: time added up frame by frame, and a duration given as a float (0.1f is 1.5e-9 more than
// 0.1), must not cost a frame more than the arithmetic says.
TEST(Routines, AWaitEndsOnTheFirstFrameByWhichItsTimeHasPassed) {
  struct Case {
    double seconds;
    double step;
    std::int64_t frame;
  };
  const Case cases[] = {
      {0.1, 1.0 / 60, 6},   {0.1f, 1.0 / 60, 6},   {0.5f, 1.0 / 60, 30},  {1.0, 1.0 / 60, 60},
      {1.0 / 3, 1.0 / 30, 10}, {0.3f, 0.1, 3},    {0.05, 0.02, 3},      {0.01, 1.0 / 60, 1},
      {0.0, 1.0 / 60, 1},   {0.7f, 0.01, 70},     {2.0, 1.0 / 60, 120},  {0.1 + 2e-5, 1.0 / 60, 7},
  };
  for (bool real : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(real ? "real" : "game") + " wait of " + std::to_string(c.seconds) + " s at steps of " +
                   std::to_string(c.step) + " s");
      hwtest::TestEngine e;
      e.Frames(3, c.step);  // started from a frame's hooks, a while into the run
      auto& w = GameObject::Create().AddComponent<FrameOfEnd>();
      const std::int64_t start = Time::FrameCount();
      w.StartCoroutine(real ? w.WaitReal(c.seconds) : w.WaitGame(c.seconds));
      for (int i = 0; i < 200 && w.ended < 0; ++i) e.Frames(1, c.step);
      EXPECT_EQ(w.ended - start, c.frame);
    }
  }
}

}  // namespace
