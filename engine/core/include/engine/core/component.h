// Component: behaviour attached to a scene object. The engine calls the hooks below; each says when.
// The frame's order of phases, and which hooks each runs, is in docs/architecture.md ("The frame").
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
class ComponentTypeInfo;

// The hooks a component type overrides; the engine calls only those (an unregistered type gets
// every hook).
enum HookBits : unsigned {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookOnGUI = 1u << 3,
  kHookCollisionEnter = 1u << 4,
  kHookCollisionStay = 1u << 5,
  kHookCollisionExit = 1u << 6,
  kHookTriggerEnter = 1u << 7,
  kHookTriggerStay = 1u << 8,
  kHookTriggerExit = 1u << 9,
  kAllHooks = (1u << 10) - 1,
  kContactHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit | kHookTriggerEnter | kHookTriggerStay |
                  kHookTriggerExit,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The registered type name ("Rigidbody", "PMFlipper"), as scene files spell it.
  const std::string& TypeName() const;
  const ComponentTypeInfo* TypeInfo() const { return type_; }
  // Whether this component's type overrides the hooks in bits (HookBits in the registry); true for
  // an unregistered type.
  bool HasHooks(unsigned bits) const { return (hooks_ & bits) != 0; }

  // True once its destruction runs (OnDisable, OnDestroy); the memory goes right after.
  bool IsDestroyed() const { return destroyed_; }

  bool Enabled() const { return enabled_; }
  // Disabling stops the per-frame hooks and runs OnDisable; enabling runs OnEnable.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Sets the flag without hooks, while the object is being built.
  void SetEnabledSilently(bool enabled) { enabled_ = enabled; }

  // Starts a routine; its first step runs inside this call. It ends for good when the object is
  // destroyed or deactivated.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // --- Hooks ---
  // Once, when the object first becomes active in the hierarchy (at a scene load: all objects are
  // created and every Awake of the scene runs, in file order, before any Start).
  virtual void Awake() {}
  // After Awake, and each time the component becomes active and enabled again.
  virtual void OnEnable() {}
  // Once, before the first FixedUpdate or Update of this component.
  virtual void Start() {}
  // Once per physics step, before the step.
  virtual void FixedUpdate() {}
  // Once per frame.
  virtual void Update() {}
  // Once per frame, after every Update, the routines and the tweens.
  virtual void LateUpdate() {}
  // In the immediate-mode interface pass of each frame.
  virtual void OnGUI() {}
  // When the component stops being active and enabled (also just before OnDestroy).
  virtual void OnDisable() {}
  // When the component or its object is destroyed (at the end of the frame, or at a scene load).
  virtual void OnDestroy() {}
  // After each physics step (its Contacts phase), for contacts of colliders on this object or of the
  // body on this object; the step is over, so what a hook changes reaches the next step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // After each physics step (its Contacts phase), for trigger overlaps; the argument is the other
  // collider.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  const ComponentTypeInfo* type_ = nullptr;
  unsigned hooks_ = ~0u;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;        // OnDestroy has run
};

}  // namespace engine
