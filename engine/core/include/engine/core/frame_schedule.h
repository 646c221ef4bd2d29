// FrameSchedule: the phases of one frame, in the order Engine::RunFrame runs them, and the work
// registered into each. The engine's own work (the components' hooks, routines, tweens, destruction,
// loads) sits in its phases from the start; a subsystem registers its work into the phases it
// needs when it is created (EngineSubsystem::Schedule), so what runs when is declared here, not
// decided by which subsystem happened to be created first.
//
//   phase           runs                                               registered by
//   Input           the frame's clocks, then input's went-down/up flags  engine
//   Start           pending Start hooks                                  engine
//   -- each fixed step, while the accumulator holds one (at most Clock::maxStepsPerFrame) --
//   FixedUpdate     every FixedUpdate: the pre-step hooks                engine
//   PhysicsStep     the world steps; contact and trigger hooks           physics
//   PostStep        after the step's contacts: portal transit            portals
//   (pending Start hooks of what the step created)
//   -- once per frame --
//   Update          every Update                                         engine
//   Routines        routines whose wait has ended                        engine
//   Tweens          every tween advances                                 engine
//   LateUpdate      every LateUpdate                                     engine
//   Interpolation   interpolated bodies between their last two poses    physics
//   Camera          camera framing: virtual cameras, follow cameras      cameras
//   Interface       OnGUI, the immediate-mode labels                     engine
//   Render          drawing                                              render
//   EndOfFrame      routines waiting for the end of the frame            engine
//   Destruction     deferred destruction                                 engine
//   SceneLoad       the scene load asked for during the frame            engine
//   FrameEnd        after destruction and loads                          subsystems
//
// Within a phase, work runs by its order number (lower first), then in registration order; the
// engine's own work has order 0, so a subsystem registers with a negative order to run before it.
// Work registered into a phase while that phase runs (a subsystem created from a contact hook)
// joins it at its next run.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class FramePhase {
  Input,
  Start,
  FixedUpdate,
  PhysicsStep,
  PostStep,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  Interpolation,
  Camera,
  Interface,
  Render,
  EndOfFrame,
  Destruction,
  SceneLoad,
  FrameEnd,
  kCount
};

// "PhysicsStep", for messages and tools.
const char* FramePhaseName(FramePhase phase);
// True for the phases run once per fixed step.
constexpr bool IsFixedStepPhase(FramePhase p) {
  return p == FramePhase::FixedUpdate || p == FramePhase::PhysicsStep || p == FramePhase::PostStep;
}

class FrameSchedule {
 public:
  // dt: the fixed step in the fixed-step phases, the frame's game time in the others.
  using Work = std::function<void(double dt)>;

  struct Entry {
    std::string name;  // "physics", "tweens", for tools and the docs
    int order = 0;
    Work work;
  };

  void Add(FramePhase phase, std::string name, Work work, int order = 0);
  // Runs a phase's work in order.
  void Run(FramePhase phase, double dt);
  // What a phase runs, in order (tools, tests).
  std::vector<std::string> Names(FramePhase phase) const;

 private:
  static void Insert(std::vector<Entry>& list, Entry e);
  std::array<std::vector<Entry>, static_cast<size_t>(FramePhase::kCount)> phases_;
  std::array<std::vector<Entry>, static_cast<size_t>(FramePhase::kCount)> pending_;
  std::array<bool, static_cast<size_t>(FramePhase::kCount)> running_{};
};

}  // namespace engine
