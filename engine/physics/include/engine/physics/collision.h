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

// One touching point. Its two colliders are the record's: a Collision is always one collider
// against one collider (each piece of a compound has records of its own), so every point lies
// between Collision::thisCollider() and Collision::collider(). A point is plain values, kept small
// because thousands are rewritten every step.
struct ContactPoint {
  Vector3 point;           // world position, midway between the two surfaces
  Vector3 normal;          // unit, out of the other surface towards this side
  float separation = 0;    // negative while the surfaces overlap
};

struct ContactFill;

class Collision {
 public:
  Collision() = default;
  // A copy holds the points as they are at the copy, for as long as it is kept.
  Collision(const Collision& other) { *this = other; }
  Collision& operator=(const Collision& other);
  ~Collision() = default;

  // The other party's object: the one carrying its rigid body, else its collider's object.
  GameObject* gameObject() const { return gameObject_.Get(); }
  Transform* transform() const;
  Collider* collider() const { return collider_.Get(); }
  Rigidbody* rigidbody() const { return rigidbody_.Get(); }
  // The collider on this side: a compound's piece, not the whole body.
  Collider* thisCollider() const { return thisCollider_.Get(); }

  // Empty for an exit.
  const std::vector<ContactPoint>& contacts() const {
    Settle();
    return contacts_;
  }
  int contactCount() const { return static_cast<int>(contacts().size()); }
  // Throws std::out_of_range for a bad index.
  const ContactPoint& GetContact(int index) const { return contacts().at(static_cast<size_t>(index)); }

  // Velocity of the other party relative to this side, taken before the step resolved the impact.
  Vector3 relativeVelocity() const {
    Settle();
    return relativeVelocity_;
  }
  // Total impulse the step applied to this side at these points (along the normals).
  Vector3 impulse() const {
    Settle();
    return impulse_;
  }

 private:
  friend class ContactTracker;
  // The points, velocity and impulse are read from the simulation when first asked for (most hooks
  // of a stay never ask): until then fill_ says where from. The contact tracker fills every
  // Collision still to be handed out before anything could change what they are read from.
  void Settle() const {
    if (fill_) FillNow();
  }
  void FillNow() const;  // contact_tracker.cpp
  mutable const ContactFill* fill_ = nullptr;
  // What every step rewrites first; the names are set when a side first hears the pair.
  std::vector<ContactPoint> contacts_;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
  Ref<Collider> thisCollider_;
  Ref<Collider> collider_;
  Ref<GameObject> gameObject_;
  Ref<Rigidbody> rigidbody_;
};

}  // namespace engine
