// Collider: the shape through which an object takes part in contacts, triggers and queries.
// Under a Rigidbody (on its object or a descendant) it becomes part of that body's compound shape
// and follows the child object as it moves; without one it is a static collider. A trigger
// reports overlaps instead of pushing. A disabled collider takes part in nothing.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_material.h"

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

  // Surface material: friction (0 = ice; a negative value, the default, means 0.6 on a body and 0.5
  // without one), bounciness (0 = no bounce, 1 = keeps all its speed) and how each combines with the
  // other collider's (physics_material.h).
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_ < 0 ? 0 : bounciness_ > 1 ? 1 : bounciness_; }
  MaterialCombine FrictionCombine() const { return frictionCombine_; }
  MaterialCombine BounceCombine() const { return bounceCombine_; }
  // The friction this collider takes part with.
  float EffectiveFriction() const;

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
  float friction_ = -1;
  float bounciness_ = 0;
  MaterialCombine frictionCombine_ = MaterialCombine::Multiply;
  MaterialCombine bounceCombine_ = MaterialCombine::Multiply;

 private:
  std::unique_ptr<ColliderState> state_;

 public:
  template <class T>
  static void DescribeBase(T& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("center", &Collider::center_);
    t.Field("friction", &Collider::friction_);
    t.Field("bounciness", &Collider::bounciness_);
    t.Field("frictionCombine", &Collider::frictionCombine_);
    t.Field("bounceCombine", &Collider::bounceCombine_);
  }
};

}  // namespace engine
