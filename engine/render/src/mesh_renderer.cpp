/*
 * Holds what to draw for one object: a built-in shape or custom geometry, its materials and a
 * bounding sphere. SetMesh takes custom geometry in: it evens out the arrays, clamps the submesh
 * ranges, measures the bounds, then stores the result as shared const data and switches mesh to
 * Custom. The bounds methods answer from those measurements or, for built-in shapes, from
 * constants.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine {

const std::vector<std::pair<std::string, MeshKind>>& EnumNames<MeshKind>::Values() {
  static const std::vector<std::pair<std::string, MeshKind>> v = {
      {"Box", MeshKind::Box},     {"Sphere", MeshKind::Sphere}, {"Capsule", MeshKind::Capsule},
      {"Cylinder", MeshKind::Cylinder}, {"Plane", MeshKind::Plane}, {"Quad", MeshKind::Quad},
      {"Custom", MeshKind::Custom}};
  return v;
}

void MeshRenderer::Describe(ComponentType<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("materials", &MeshRenderer::materials);
  t.Field("castShadows", &MeshRenderer::castShadows);
  t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

Material& MeshRenderer::material() {
  // An empty list gets a default material, so front() is valid; the reference lasts until the
  // vector reallocates.
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

void MeshRenderer::SetMesh(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                           std::vector<std::uint32_t> indices, std::vector<Vector2> uvs,
                           std::vector<SubMesh> submeshes) {
  MeshData d;
  d.positions = std::move(vertices);
  d.normals = std::move(normals);
  d.indices = std::move(indices);
  d.uvs = std::move(uvs);
  SetMesh(std::move(d), std::move(submeshes));
}

void MeshRenderer::SetMesh(MeshData d, std::vector<SubMesh> submeshes) {
  // Indices past the vertices would read outside the buffers on the GPU: drop those triangles.
  std::vector<std::uint32_t> kept;
  kept.reserve(d.indices.size());
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const auto n = d.positions.size();
    if (d.indices[i] < n && d.indices[i + 1] < n && d.indices[i + 2] < n)
      kept.insert(kept.end(), {d.indices[i], d.indices[i + 1], d.indices[i + 2]});
  }
  d.indices = std::move(kept);
  // Comes after the filtering because ComputeNormals indexes positions without a check. A count
  // that differs from the vertices replaces the whole array.
  if (d.normals.size() != d.positions.size()) d.ComputeNormals();
  if (d.uvs.size() != d.positions.size()) d.uvs.assign(d.positions.size(), Vector2{});
  const int total = static_cast<int>(d.indices.size());
  submeshes_.clear();
  for (SubMesh s : submeshes) {
    if (s.firstIndex < 0 || s.firstIndex >= total) continue;
    // A negative or overlong count means up to the end: of 36 indices, first 30 with count 12
    // becomes 6.
    if (s.indexCount < 0 || s.firstIndex + s.indexCount > total) s.indexCount = total - s.firstIndex;
    submeshes_.push_back(s);
  }
  Vector3 lo{}, hi{};
  for (size_t i = 0; i < d.positions.size(); ++i) {
    const Vector3 p = d.positions[i];
    if (i == 0) lo = hi = p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  customCentre_ = (lo + hi) * 0.5f;
  // Half the diagonal of the bounding box reaches every vertex from its centre; with no vertices
  // it is 0.
  customRadius_ = (hi - lo).Magnitude() * 0.5f;
  custom_ = std::make_shared<const MeshData>(std::move(d));
  mesh = MeshKind::Custom;
  // Grows with each call, so that new geometry can be told from old while mesh stays Custom.
  ++meshVersion_;
}

Vector3 MeshRenderer::LocalBoundsCentre() const { return mesh == MeshKind::Custom ? customCentre_ : Vector3{}; }

float MeshRenderer::LocalBoundsRadius() const {
  switch (mesh) {
    // Distances from the origin to the farthest point, rounded up where not exact: half a unit
    // cube's diagonal is 0.86603, and the cylinder's rim lies at sqrt(0.25 + 1) = 1.11803.
    case MeshKind::Box: return 0.8661f;
    case MeshKind::Sphere: return 0.5f;
    case MeshKind::Capsule: return 1.0f;
    case MeshKind::Cylinder: return 1.1181f;
    case MeshKind::Plane: return 7.0711f;
    case MeshKind::Quad: return 0.7072f;
    case MeshKind::Custom: return customRadius_;
  }
  return 0;
}

}  // namespace engine
