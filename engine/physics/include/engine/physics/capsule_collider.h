// CapsuleCollider: a capsule along one local axis (direction 0 = x, 1 = y, 2 = z). height is the
// full length including both caps; a height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  // Values outside 0..2 are clamped.
  void SetDirection(int axis);

  std::unique_ptr<btCollisionShape> MakeShape(Vector3 absScale, bool forDynamicBody) const override;
  float Volume(Vector3 absScale) const override;

  static void Describe(ComponentType<CapsuleCollider>& t) {
    DescribeBase(t);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
