// BoxCollider: a box of the given size (full edge lengths, object's local axes) around its centre.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 s);

  std::unique_ptr<btCollisionShape> MakeShape(Vector3 absScale, bool forDynamicBody) const override;
  float Volume(Vector3 absScale) const override;

  static void Describe(ComponentType<BoxCollider>& t) {
    DescribeBase(t);
    t.Field("size", &BoxCollider::size_);
  }

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
