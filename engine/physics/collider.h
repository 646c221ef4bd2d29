// Collider: the shape through which an object takes part in contacts, triggers and queries.
// Under a Rigidbody (on its object or a descendant) it becomes part of that body's compound shape
// and follows the child object as it moves; without one it is a static collider. A trigger
// reports overlaps instead of pushing. A disabled collider takes part in nothing.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct ColliderState;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's local axes.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 c);
  // The body this collider belongs to (the nearest Rigidbody up the hierarchy), or nullptr.
  Rigidbody* attachedRigidbody() const;

  // Called by the engine: registration with the physics system.
  void OnEnable() override;
  void OnDisable() override;

  // Physics side: a new Bullet shape for the current parameters, scaled by the object's scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 absScale, bool forDynamicBody) const = 0;
  // Volume in local units (for the automatic centre of mass).
  virtual float Volume(Vector3 absScale) const = 0;
  ColliderState& State() { return *state_; }

 protected:
  // Size or shape parameters changed: rebuild at the next step.
  void ShapeChanged();

  bool isTrigger_ = false;
  Vector3 center_{};

 private:
  std::unique_ptr<ColliderState> state_;

 public:
  template <class T>
  static void DescribeBase(T& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("center", &Collider::center_);
  }
};

}  // namespace engine
