// EngineSubsystem: a service the frame loop drives (physics, rendering, audio, cameras). Subsystems
// are created on first use through Engine::Subsystem<T>(); at creation each registers its work into
// the frame phases it runs in (Schedule, see engine/core/frame_schedule.h), which is the only way a
// subsystem takes part in a frame. The notifications below (scenes, moved objects, layers) reach
// every subsystem in creation order.
#pragma once

#include "engine/core/frame_schedule.h"

namespace engine {

class GameObject;
class Scene;

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;

  // Once, when the subsystem is created: registers its work into the frame's phases. A subsystem
  // that only keeps state registers nothing.
  virtual void Schedule(FrameSchedule&) {}

  // A scene was created and its objects exist, before any of them is awoken.
  virtual void OnSceneCreated(Scene&) {}
  // A scene's objects have all been destroyed; the scene itself goes next.
  virtual void OnSceneUnloaded(Scene&) {}
  // A root object (with its children) moved from one scene to another (kept across loads).
  virtual void OnObjectMoved(GameObject&, Scene& /*from*/, Scene& /*to*/) {}
  // An object's layer changed (physics re-files its bodies).
  virtual void OnLayerChanged(GameObject&) {}
};

}  // namespace engine
