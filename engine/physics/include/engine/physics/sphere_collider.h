// SphereCollider: a sphere around its centre; the radius scales with the largest axis of the scale.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);

  std::unique_ptr<btCollisionShape> MakeShape(Vector3 absScale, bool forDynamicBody) const override;
  float Volume(Vector3 absScale) const override;

  static void Describe(ComponentType<SphereCollider>& t) {
    DescribeBase(t);
    t.Field("radius", &SphereCollider::radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
