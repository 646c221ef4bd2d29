// ContactListeners: who hears one collider's contacts and trigger overlaps. The hooks reach the
// components of the collider's object and of its body's object (the collider and the body
// themselves aside), and only those whose type has the hooks (the registry knows each type's).
// Kept per collider and rebuilt when either object's component list or the collider's body has
// changed since, so that a pair nobody hears costs no more than a look at two numbers a side.
// Internal to engine/physics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Component;
class Object;

struct ContactListeners {
  std::vector<Component*> contact;  // with an OnCollisionEnter, Stay or Exit hook
  std::vector<Component*> trigger;  // with an OnTriggerEnter, Stay or Exit hook
  std::vector<std::weak_ptr<const Object*>> alive;  // the lifetime tokens of both lists' components
  bool contactStay = false;  // one of contact has an OnCollisionStay hook
  bool triggerStay = false;  // one of trigger has an OnTriggerStay hook
  // What the lists were built from: each object's component count and newest component (a
  // component is only ever appended or removed), and the body's id.
  std::size_t ownCount = 0, bodyCount = 0;
  std::int64_t ownNewest = -1, bodyNewest = -1, bodyId = -1;
  bool built = false;
  std::int64_t epoch = -1;  // the listener epoch at which the lists were last known to be right
  std::int64_t checkedIn = -1;  // the delivery round that last checked them (once a round will do)
  std::int64_t goneAt = -1;  // the engine's count of objects gone when all of them were last alive
};

// The collider's listeners, brought up to date first.
const ContactListeners& ListenersOf(Collider& collider);

// Whether anyone may hear the collider's contacts (trigger = false) or overlaps. Between two changes
// of the listener epoch (something was made, a body came or went) the answer is the cached one: a
// listener destroyed since may still count, never one added since. Delivery checks in full.
bool MayBeHeard(Collider& collider, bool trigger, std::int64_t epoch);

// The lists to deliver to: as cached while the epoch holds and none of their components is gone,
// else brought up to date in full. A check holds for the rest of the delivery round while nothing
// is freed (destruction is deferred, so only a hook's DestroyImmediate frees anything mid-round).
const ContactListeners& ListenersAt(Collider& collider, std::int64_t epoch, std::int64_t round);

}  // namespace engine
