// FrameSchedule: the phases of one frame and the work registered into each. Engine::RunFrame walks
// the phases in the order of FramePhase, the fixed-step ones once per step, and runs nothing else:
// the engine's own work (the components' hooks, Start, routines, tweens, destruction, loads) sits in
// its phases from the start, and a subsystem registers its work into the phases it needs when it is
// created (EngineSubsystem::Schedule), so what runs when is declared here, not decided by which
// subsystem happened to be created first. The order, and what each phase runs, is written out in
// docs/architecture.md ("The frame").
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

// Each phase names what may run in it.
enum class FramePhase {
  Input,          // the engine's input flags; no component hook
  Start,          // Start hooks only
  FixedUpdate,    // fixed step: FixedUpdate hooks, and subsystems' pre-step work
  PhysicsStep,    // fixed step: the physics service's step and its gathering of contacts; no component hook
  Contacts,       // fixed step: the contact and trigger hooks of the step just taken
  PostStep,       // fixed step: subsystems' work after the step's hooks (portals, draw poses)
  StepStart,      // fixed step: Start hooks of what the step created
  UpdateStart,    // Start hooks of what the steps' Start hooks created
  Update,         // Update hooks
  Routines,       // routine steps whose wait has ended
  Tweens,         // tween setters and completion callbacks
  LateUpdate,     // LateUpdate hooks (the cameras frame here, after what they follow)
  Interpolation,  // the physics service's interpolated poses; no component hook
  Interface,      // OnGUI hooks
  Render,         // drawing; no component hook
  EndOfFrame,     // routine steps waiting for the end of the frame
  Destruction,    // OnDisable and OnDestroy of what was destroyed during the frame
  SceneLoad,      // the frame's scene load, with its Awake, OnEnable, OnDisable and OnDestroy hooks
  FrameEnd,       // subsystems' end-of-frame work; no component hook
  kCount
};

// "PhysicsStep", for messages and tools.
const char* FramePhaseName(FramePhase phase);
// True for the phases run once per fixed step (FixedUpdate to StepStart, one unbroken run).
constexpr bool IsFixedStepPhase(FramePhase p) { return p >= FramePhase::FixedUpdate && p <= FramePhase::StepStart; }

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
  // The phase whose work is running, FramePhase::kCount between phases.
  FramePhase Running() const { return current_; }
  // What a phase runs, in order (tools, tests).
  std::vector<std::string> Names(FramePhase phase) const;

 private:
  static void Insert(std::vector<Entry>& list, Entry e);
  std::array<std::vector<Entry>, static_cast<size_t>(FramePhase::kCount)> phases_;
  std::array<std::vector<Entry>, static_cast<size_t>(FramePhase::kCount)> pending_;
  std::array<bool, static_cast<size_t>(FramePhase::kCount)> running_{};
  FramePhase current_ = FramePhase::kCount;
};

}  // namespace engine
