#include "engine/physics/mesh_collider.h"

#include <stdexcept>
#include <string>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "physics_state.h"

namespace engine {

namespace {

// Bullet's triangle mesh shape keeps its own copy of the triangles; it is owned with the shape.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh) : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0) throw std::invalid_argument("a mesh needs three indices a triangle");
  for (std::uint32_t i : indices)
    if (i >= vertices.size())
      throw std::invalid_argument("mesh index " + std::to_string(i) + " is outside " + std::to_string(vertices.size()) +
                                  " vertices");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale, bool forDynamicBody) const {
  // Triangles that name missing vertices (a hand-written scene file) are skipped.
  const size_t n = vertices_.size();
  if (convex_ || forDynamicBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : vertices_) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    if (n == 0) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    mesh->addTriangle(ToBt(Vector3::Scale(vertices_[a], scale)), ToBt(Vector3::Scale(vertices_[b], scale)),
                      ToBt(Vector3::Scale(vertices_[c], scale)));
  }
  if (mesh->getNumTriangles() == 0) {
    // Bullet cannot build a tree of nothing: an empty mesh is a point that touches nothing.
    auto hull = std::make_unique<btConvexHullShape>();
    hull->addPoint(btVector3(0, 0, 0));
    return hull;
  }
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

float MeshCollider::Volume(Vector3 scale) const {
  // Meshes are level pieces; their bounding box volume is enough for a centre of mass.
  if (vertices_.empty()) return 0;
  Vector3 lo = Vector3::Scale(vertices_[0], scale), hi = lo;
  for (const Vector3& v : vertices_) {
    Vector3 s = Vector3::Scale(v, scale);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], s[i]);
      hi[i] = std::max(hi[i], s[i]);
    }
  }
  Vector3 d = hi - lo;
  return d.x * d.y * d.z;
}

}  // namespace engine
