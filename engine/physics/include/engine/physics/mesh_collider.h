// MeshCollider: a triangle mesh in the object's local coordinates, for static or kinematic level
// pieces (slides, ramps). On a dynamic body, or with convex set, its convex hull is used instead,
// because Bullet cannot resolve a moving concave mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  // Three indices a triangle; indices outside the vertex list throw std::invalid_argument.
  void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }

  std::unique_ptr<btCollisionShape> MakeShape(Vector3 absScale, bool forDynamicBody) const override;
  float Volume(Vector3 absScale) const override;

  static void Describe(ComponentType<MeshCollider>& t) {
    DescribeBase(t);
    t.Field("convex", &MeshCollider::convex_);
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("indices", &MeshCollider::indices_);
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
  bool convex_ = false;
};

}  // namespace engine
