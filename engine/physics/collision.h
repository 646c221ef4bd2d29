// Collision: the record of one contact between two colliders, as a component on one side sees it.
// Handed to OnCollisionEnter/Stay/Exit after the physics step; the "other" fields name the other
// party. Copyable, so scene-wired events can pass it on unchanged, and safe to keep: everything it
// names (objects, colliders, bodies) is held by weak reference and reads as absent once destroyed.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;           // world position, midway between the two surfaces
  Vector3 normal;          // unit, out of the other surface towards this side
  float separation = 0;    // negative while the surfaces overlap
  // The two colliders (also on Collision): absent once destroyed, so a kept point stays safe.
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

class Collision {
 public:
  // The other party's object: the one carrying its rigid body, else its collider's object.
  GameObject* gameObject() const { return gameObject_.Get(); }
  Transform* transform() const;
  Collider* collider() const { return collider_.Get(); }
  Rigidbody* rigidbody() const { return rigidbody_.Get(); }
  // The collider on this side.
  Collider* thisCollider() const { return thisCollider_.Get(); }

  // Empty for an exit.
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // Throws std::out_of_range for a bad index.
  const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }

  // Velocity of the other party relative to this side, taken before the step resolved the impact.
  Vector3 relativeVelocity() const { return relativeVelocity_; }
  // Total impulse the step applied to this side at these points (along the normals).
  Vector3 impulse() const { return impulse_; }

 private:
  friend class ContactTracker;
  Ref<GameObject> gameObject_;
  Ref<Collider> collider_;
  Ref<Rigidbody> rigidbody_;
  Ref<Collider> thisCollider_;
  std::vector<ContactPoint> contacts_;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
};

}  // namespace engine
