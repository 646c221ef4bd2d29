/*
 * Enters a subsystem's four callbacks into the frame schedule. Only the physics step passes on its
 * dt, the length of one fixed step.
 */
#include "engine/core/engine_subsystem.h"

namespace engine {

void EngineSubsystem::Schedule(FrameSchedule& s) {
  s.Add(FramePhase::PhysicsStep, "subsystem fixed step", [this](double dt) { FixedStep(dt); });
  s.Add(FramePhase::Camera, "subsystem late frame", [this](double) { LateFrame(); });
  s.Add(FramePhase::Render, "subsystem render", [this](double) { Render(); });
  s.Add(FramePhase::FrameEnd, "subsystem end of frame", [this](double) { EndFrame(); });
}

}  // namespace engine
