// EngineSubsystem: a service the frame loop drives (physics, rendering, audio, cameras). Subsystems
// are created on first use through Engine::Subsystem<T>(); at creation each declares the frame
// phases it runs in (Schedule, see engine/core/frame_schedule.h). The notifications below (scenes,
// moved objects, layers) reach every subsystem in creation order.
#pragma once

#include "engine/core/frame_schedule.h"

namespace engine {

class GameObject;
class Scene;

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;

  // Once, when the subsystem is created: registers its work into the frame's phases. The default
  // registers the hooks below into their usual phases: FixedStep into PhysicsStep, LateFrame into
  // Camera, Render into Render, EndFrame into FrameEnd. A subsystem that declares its own phases
  // overrides this (and then needs none of the hooks).
  virtual void Schedule(FrameSchedule& schedule);

  // A scene was created and its objects exist, before any of them is awoken.
  virtual void OnSceneCreated(Scene&) {}
  // A scene's objects have all been destroyed; the scene itself goes next.
  virtual void OnSceneUnloaded(Scene&) {}
  // A root object (with its children) moved from one scene to another (kept across loads).
  virtual void OnObjectMoved(GameObject&, Scene& /*from*/, Scene& /*to*/) {}
  // An object's layer changed (physics re-files its bodies).
  virtual void OnLayerChanged(GameObject&) {}

  // --- hooks of the default schedule ---
  // Once per fixed step, after every component's FixedUpdate.
  virtual void FixedStep(double /*dt*/) {}
  // Once per frame after LateUpdate and before the interface pass.
  virtual void LateFrame() {}
  // Once per frame after the interface pass: draw.
  virtual void Render() {}
  // After deferred destruction and scene loads, at the very end of the frame.
  virtual void EndFrame() {}
};

}  // namespace engine
