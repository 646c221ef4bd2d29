/*
 * Gives scene files access to a mesh component's settings and turns geometry made in code into a
 * mesh that can be drawn. Both SetMesh forms end in the one taking MeshData, which repairs the
 * arrays, stores them as a shared read-only mesh, switches the kind to Custom and raises the
 * version, so a reader that remembers the last version can tell the geometry changed.
 */
#include "engine/render/mesh_renderer.h"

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
  // Testing i + 2 rather than size() - 2 keeps the unsigned arithmetic from wrapping on an empty
  // list, and leaves out a trailing incomplete triangle: of 7 indices, the last is dropped.
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const auto n = d.positions.size();
    if (d.indices[i] < n && d.indices[i + 1] < n && d.indices[i + 2] < n)
      kept.insert(kept.end(), {d.indices[i], d.indices[i + 1], d.indices[i + 2]});
  }
  d.indices = std::move(kept);
  // Runs after the filter above, so the normals are computed from in-range indices only.
  if (d.normals.size() != d.positions.size()) d.ComputeNormals();
  if (d.uvs.size() != d.positions.size()) d.uvs.assign(d.positions.size(), Vector2{});
  const int total = static_cast<int>(d.indices.size());
  submeshes_.clear();
  for (SubMesh s : submeshes) {
    if (s.firstIndex < 0 || s.firstIndex >= total) continue;
    // A negative count means the rest of the list, and a range past the end is shortened: with 36
    // indices, first 30 and count 12 becomes count 6.
    if (s.indexCount < 0 || s.firstIndex + s.indexCount > total) s.indexCount = total - s.firstIndex;
    submeshes_.push_back(s);
  }
  // Copies of the component may share the old mesh, so a new one replaces it here instead of being
  // written into it.
  custom_ = std::make_shared<const MeshData>(std::move(d));
  mesh = MeshKind::Custom;
  ++meshVersion_;
}

}  // namespace engine
