/*
 * Sweeps an arc of a circle along a spline curve to make a channel or tube of triangles. The shape
 * is first forced into a usable range, then rings of vertices are placed at even distances and
 * neighbouring rings are joined by quads. A double-sided shape gets a reversed copy appended, so
 * the inner surface comes first in every array.
 */
#include "engine/spline/slide_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {
// With both caps one surface has at most 4096 × 257 = 1,052,672 vertices, so the int products
// below cannot overflow.
constexpr int kMaxRings = 4096;
constexpr int kMaxSides = 256;
}  // namespace

SlideGeometry BuildSlideGeometry(const SplineCurve& curve, const SlideShape& shapeIn) {
  SlideGeometry g;
  if (curve.Empty()) return g;
  SlideShape shape = shapeIn;
  shape.radius = std::max(shape.radius, 1e-4f);
  shape.arcDegrees = std::clamp(shape.arcDegrees, 1.0f, 360.0f);
  // A side spanning more than 45 degrees folds the surface away from its normals.
  if (!(shape.arcDegrees == shape.arcDegrees)) shape.arcDegrees = 360.0f;  // NaN from a file
  // An arc of 100 degrees needs at least ceil(100 / 45) = 3 sides, a full circle 8.
  const int minSides = static_cast<int>(std::ceil(shape.arcDegrees / 45.0f));
  shape.sides = std::clamp(shape.sides, minSides, kMaxSides);
  shape.stepLength = std::max(shape.stepLength, 1e-3f);

  const double length = curve.Length();
  // Clamped while still a double: a spline billions of units long (or a NaN length) would
  // overflow the conversion to int.
  const double wanted = std::ceil(length / shape.stepLength) + 1;
  // Length 10 with step 3 gives 4 + 1 = 5 rings, 2.5 apart. A zero or NaN length gives 2, which
  // keeps the division by rings - 1 valid.
  const int rings = wanted >= 2 ? static_cast<int>(std::min(wanted, static_cast<double>(kMaxRings))) : 2;
  const int across = shape.sides + 1;
  g.rings = rings;
  g.positions.reserve(static_cast<size_t>(rings * across));
  g.normals.reserve(g.positions.capacity());
  g.uvs.reserve(g.positions.capacity());

  const float halfArc = shape.arcDegrees * 0.5f * Mathf::kDeg2Rad;
  for (int i = 0; i < rings; ++i) {
    const double distance = length * i / (rings - 1);
    const SplineSample s = curve.EvaluateAtDistance(distance);
    const Vector3 right = Vector3::Cross(s.up, s.forward);
    // The arc's centre is one radius above the spline, so theta 0 lands on the spline itself and
    // the curve runs along the channel's floor.
    const Vector3 centre = s.position + s.up * shape.radius;
    for (int j = 0; j < across; ++j) {
      const float theta = -halfArc + 2 * halfArc * static_cast<float>(j) / static_cast<float>(shape.sides);
      const Vector3 outward = right * std::sin(theta) - s.up * std::cos(theta);
      g.positions.push_back(centre + outward * shape.radius);
      g.normals.push_back(-outward);
      g.uvs.push_back({static_cast<float>(j) / static_cast<float>(shape.sides), static_cast<float>(distance)});
    }
  }
  auto at = [across](int ring, int side) { return static_cast<std::uint32_t>(ring * across + side); };
  g.indices.reserve(static_cast<size_t>((rings - 1) * shape.sides * 6 * (shape.doubleSided ? 2 : 1)));
  for (int i = 0; i + 1 < rings; ++i) {
    for (int j = 0; j < shape.sides; ++j) {
      const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      // Wound so that (b - a) × (c - a) points the same way as the normals, towards the arc's
      // centre.
      g.indices.insert(g.indices.end(), {a, b, c, c, b, d});
    }
  }
  if (shape.doubleSided) {
    const std::uint32_t offset = static_cast<std::uint32_t>(g.positions.size());
    const size_t vertexCount = g.positions.size(), indexCount = g.indices.size();
    for (size_t v = 0; v < vertexCount; ++v) {
      g.positions.push_back(g.positions[v]);
      g.normals.push_back(-g.normals[v]);
      g.uvs.push_back(g.uvs[v]);
    }
    // Swapping the last two corners reverses the winding to match the negated normals.
    for (size_t k = 0; k < indexCount; k += 3) {
      g.indices.push_back(g.indices[k] + offset);
      g.indices.push_back(g.indices[k + 2] + offset);
      g.indices.push_back(g.indices[k + 1] + offset);
    }
  }
  return g;
}

}  // namespace engine
