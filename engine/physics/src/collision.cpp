/*
 * Makes copies of a collision that stand on their own, and finds the transform of its gameObject_,
 * null once that object is gone.
 */
#include "engine/physics/collision.h"

#include "engine/core/game_object.h"

namespace engine {

Collision& Collision::operator=(const Collision& other) {
  if (this == &other) return *this;
  // Settled before copying, because the copy's fill_ is null and could not fetch unread points
  // later.
  other.Settle();
  contacts_ = other.contacts_;
  relativeVelocity_ = other.relativeVelocity_;
  impulse_ = other.impulse_;
  thisCollider_ = other.thisCollider_;
  collider_ = other.collider_;
  gameObject_ = other.gameObject_;
  rigidbody_ = other.rigidbody_;
  fill_ = nullptr;
  return *this;
}

Transform* Collision::transform() const {
  GameObject* o = gameObject_.Get();
  return o ? &o->transform() : nullptr;
}

}  // namespace engine
