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
    e->Subsystem<PhaseSubsystem<FramePhase::Camera>>();
    e->Subsystem<PhaseSubsystem<FramePhase::Interpolation>>();
    e->Subsystem<PhaseSubsystem<FramePhase::PostStep>>();
    e->Subsystem<PhaseSubsystem<FramePhase::PhysicsStep>>();
    e->Subsystem<PhaseSubsystem<FramePhase::LateUpdate, -1>>();  // before the components' LateUpdate
    e.Frames(1);  // the first frame runs Start
    trace.clear();
    e.Frames(1, 0.01);
  }
  gTrace = nullptr;
  EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "PhysicsStep", "PostStep", "Update", "LateUpdate early",
                                              "LateUpdate", "Interpolation", "Camera", "OnGUI", "Render", "FrameEnd"}));
}

TEST(FrameSchedule, TheEnginesOwnWorkSitsInItsPhases) {
  hwtest::TestEngine e;
  FrameSchedule& s = e->schedule();
  EXPECT_EQ(s.Names(FramePhase::Tweens), std::vector<std::string>{"tweens"});
  EXPECT_EQ(s.Names(FramePhase::Routines), std::vector<std::string>{"routines"});
  EXPECT_EQ(s.Names(FramePhase::SceneLoad), std::vector<std::string>{"scene load"});
}

}  // namespace
