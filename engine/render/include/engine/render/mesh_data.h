// MeshData: triangles on the CPU side (positions, normals, texture coordinates, indices), and the
// primitive shapes the renderer offers. Sizes follow the usual unit primitives: a box of side 1,
// a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across, a plane of 10 × 10 on
// the x-z plane facing up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Smooth normals from the triangles, for meshes given without them.
  void ComputeNormals();

  static MeshData Box();
  static MeshData Sphere(int segments = 24, int rings = 16);
  static MeshData Capsule(int segments = 24, int rings = 8);
  static MeshData Cylinder(int segments = 24);
  static MeshData Plane();
  // A flat quad of 1 × 1 on the x-y plane facing −z (images, particles).
  static MeshData Quad();
};

}  // namespace engine
