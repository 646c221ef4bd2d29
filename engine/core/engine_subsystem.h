// EngineSubsystem: a service the frame loop drives (physics, rendering, audio, cameras).
// Subsystems are created on first use through Engine::Subsystem<T>() and called in creation order.
#pragma once

namespace engine {

class GameObject;
class Scene;

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;
  // A scene was created and its objects exist, before any of them is awoken.
  virtual void OnSceneCreated(Scene&) {}
  // A scene's objects have all been destroyed; the scene itself goes next.
  virtual void OnSceneUnloaded(Scene&) {}
  // Once per fixed step, after every component's FixedUpdate: step the world and dispatch its
  // contact and trigger hooks.
  virtual void FixedStep(double /*dt*/) {}
  // Once per frame after LateUpdate and before the interface pass (cameras, audio listener).
  virtual void LateFrame() {}
  // Once per frame after the interface pass: draw.
  virtual void Render() {}
  // A root object (with its children) moved from one scene to another (kept across loads).
  virtual void OnObjectMoved(GameObject&, Scene& /*from*/, Scene& /*to*/) {}
  // An object's layer changed (physics re-files its bodies).
  virtual void OnLayerChanged(GameObject&) {}
  // After deferred destruction and scene loads, at the very end of the frame.
  virtual void EndFrame() {}
};

}  // namespace engine
