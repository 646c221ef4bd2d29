// The declared frame schedule: subsystems run in the phases they register into, whatever order
// they were created in, between the components' hooks of the phases around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

std::vector<std::string>* gTrace = nullptr;
void Note(const std::string& what) {
  if (gTrace) gTrace->push_back(what);
}

struct Hooks : Component {
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  static void Describe(ComponentType<Hooks>&) {}
};

// Subsystems that declare one phase each.
template <FramePhase P, int Order = 0>
struct PhaseSubsystem : EngineSubsystem {
  void Schedule(FrameSchedule& s) override {
    s.Add(P, FramePhaseName(P), [](double) { Note(std::string(FramePhaseName(P)) + (Order < 0 ? " early" : "")); }, Order);
  }
};

TEST(FrameSchedule, SubsystemsRunInTheirDeclaredPhasesNotInCreationOrder) {
  std::vector<std::string> trace;
  gTrace = &trace;
  {
    hwtest::TestEngine e;
    e->registry().Add<Hooks>("Hooks");
    e.LoadSceneText(R"({"objects": [{"name": "H", "components": [{"type": "Hooks"}]}]})");
    Time::SetFixedDeltaTime(0.01f);
    // Created backwards: the last phase first.
    e->Subsystem<PhaseSubsystem<FramePhase::FrameEnd>>();
    e->Subsystem<PhaseSubsystem<FramePhase::Render>>();
    e->Subsystem<PhaseSubsystem<FramePhase::Interpolation>>();
    e->Subsystem<PhaseSubsystem<FramePhase::PostStep>>();
    e->Subsystem<PhaseSubsystem<FramePhase::Contacts>>();
    e->Subsystem<PhaseSubsystem<FramePhase::PhysicsStep>>();
    e->Subsystem<PhaseSubsystem<FramePhase::LateUpdate, -1>>();  // before the components' LateUpdate
    e.Frames(1);  // the first frame runs Start
    trace.clear();
    e.Frames(1, 0.01);
  }
  gTrace = nullptr;
  EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "PhysicsStep", "Contacts", "PostStep", "Update",
                                             "LateUpdate early", "LateUpdate", "Interpolation", "OnGUI", "Render",
                                             "FrameEnd"}));
}

// One subsystem in every phase, noting the phase the schedule says is running.
struct EveryPhase : EngineSubsystem {
  void Schedule(FrameSchedule& s) override {
    for (int p = 0; p < static_cast<int>(FramePhase::kCount); ++p) {
      const auto phase = static_cast<FramePhase>(p);
      s.Add(phase, "every phase", [&s, phase](double) {
        Note(s.Running() == phase ? FramePhaseName(phase) : std::string("wrong phase in ") + FramePhaseName(phase));
      });
    }
  }
};

TEST(FrameSchedule, TheFrameRunsEveryPhaseInOrderAndTheStepsPhasesOncePerStep) {
  std::vector<std::string> trace;
  gTrace = &trace;
  {
    hwtest::TestEngine e;
    Time::SetFixedDeltaTime(0.01f);
    e->Subsystem<EveryPhase>();
    EXPECT_EQ(e->schedule().Running(), FramePhase::kCount);
    e.Frames(1, 0.02);  // two steps
    EXPECT_EQ(e->schedule().Running(), FramePhase::kCount);
  }
  gTrace = nullptr;
  const std::vector<std::string> step{"FixedUpdate", "PhysicsStep", "Contacts", "PostStep", "StepStart"};
  std::vector<std::string> expected{"Input", "Start"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), step.begin(), step.end());
  for (const char* p : {"UpdateStart", "Update", "Routines", "Tweens", "LateUpdate", "Interpolation", "Interface",
                        "Render", "EndOfFrame", "Destruction", "SceneLoad", "FrameEnd"})
    expected.emplace_back(p);
  EXPECT_EQ(trace, expected);
}

// Start hooks run only in the phases that run them: what a load made starts in Start, what a step
// made in the step's StepStart, what those Start hooks made before Update.
struct StartsWhere : Component {
  std::string spawn;  // the child this one makes: in FixedUpdate ("fixed") or in its Start ("start")
  void Start() override {
    Note(std::string(gameObject().Name()) + " started in " + FramePhaseName(Engine::Current().schedule().Running()));
    if (spawn == "start") GameObject::Create("made in Start").AddComponent<StartsWhere>();
  }
  void FixedUpdate() override {
    if (spawn != "fixed") return;
    spawn.clear();
    StartsWhere& made = GameObject::Create("made in FixedUpdate").AddComponent<StartsWhere>();
    made.spawn = "start";
  }
  static void Describe(ComponentType<StartsWhere>&) {}
};

TEST(FrameSchedule, StartHooksRunInTheStartPhasesOnly) {
  std::vector<std::string> trace;
  gTrace = &trace;
  {
    hwtest::TestEngine e;
    Time::SetFixedDeltaTime(0.01f);
    e->registry().Add<StartsWhere>("StartsWhere");
    GameObject::Create("loaded").AddComponent<StartsWhere>().spawn = "fixed";
    e.Frames(1, 0.01);
  }
  gTrace = nullptr;
  EXPECT_EQ(trace, (std::vector<std::string>{"loaded started in Start", "made in FixedUpdate started in StepStart",
                                             "made in Start started in UpdateStart"}));
}

TEST(FrameSchedule, TheEnginesOwnWorkSitsInItsPhases) {
  hwtest::TestEngine e;
  FrameSchedule& s = e->schedule();
  EXPECT_EQ(s.Names(FramePhase::Tweens), std::vector<std::string>{"tweens"});
  EXPECT_EQ(s.Names(FramePhase::Routines), std::vector<std::string>{"routines"});
  EXPECT_EQ(s.Names(FramePhase::SceneLoad), std::vector<std::string>{"scene load"});
}

}  // namespace
