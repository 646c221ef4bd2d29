/*
 * Generates the built-in shapes as indexed triangles with normals and uvs, and computes normals
 * from triangles on request. Sphere, Capsule and Cylinder describe a side profile that Revolve
 * sweeps around y, and Cylinder closes its ends with Disc; Box, Plane and Quad place their
 * vertices directly. Revolve and Disc offset their indices by the vertices already there, so parts
 * can be stacked in one MeshData.
 */
#include "engine/render/mesh_data.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {
void AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}
std::uint32_t Count(const MeshData& m) { return static_cast<std::uint32_t>(m.positions.size()); }

// A surface of revolution about y from a profile of (radius, height, normal radial, normal y).
struct ProfilePoint { float r, y, nr, ny, v; };
// Lays one row of segments + 1 vertices per profile point and joins neighbouring rows with two
// triangles per segment. Two points and 4 segments give 10 vertices and 24 indices. segments must
// be at least 1, as the angle divides by it.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const std::uint32_t base = Count(m);
  for (const ProfilePoint& p : profile) {
    // The <= repeats the first position at the end of the row, because the seam needs u = 1 there
    // as well as u = 0.
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::kPi;
      float c = std::cos(a), sn = std::sin(a);
      AddVertex(m, {p.r * c, p.y, p.r * sn}, Vector3{p.nr * c, p.ny, p.nr * sn}.Normalized(),
                {static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // With base 0 and 4 segments, i = 0 and s = 1 give a = 1, b = 2, c = 6, d = 7.
      std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}
void Disc(MeshData& m, float y, float r, float ny, int segments) {
  const std::uint32_t centre = Count(m);
  AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::kPi;
    AddVertex(m, {r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The rim follows the centre, and its repeated last vertex closes the circle without a wrap.
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}
}  // namespace

void MeshData::ComputeNormals() {
  normals.assign(positions.size(), Vector3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    // Left unnormalized, the cross product grows with the triangle's area, so larger triangles
    // weigh more in a shared vertex's normal. Indices are not checked here and must be below
    // positions.size().
    Vector3 n = Vector3::Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + static_cast<size_t>(k)]] += n;
  }
  for (auto& n : normals) n = n.Normalized();
}

MeshData MeshData::Box() {
  MeshData m;
  // Each entry is a face's normal and its two in-plane axes. Faces own their four corners, 24
  // vertices in all, so that normals stay flat and edges sharp.
  const Vector3 axes[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (auto& f : axes) {
    Vector3 n = f[0], u = f[1], v = f[2];
    std::uint32_t b = Count(m);
    for (int k = 0; k < 4; ++k) {
      float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = (k >= 2) ? 0.5f : -0.5f;
      AddVertex(m, n * 0.5f + u * su + v * sv, n, {su + 0.5f, sv + 0.5f});
    }
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  return m;
}

MeshData MeshData::Sphere(int segments, int rings) {
  MeshData m;
  std::vector<ProfilePoint> p;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings) * Mathf::kPi;
    float s = std::sin(t), c = -std::cos(t);
    p.push_back({0.5f * s, 0.5f * c, s, c, static_cast<float>(r) / static_cast<float>(rings)});
  }
  Revolve(m, p, segments);
  return m;
}

MeshData MeshData::Capsule(int segments, int rings) {
  MeshData m;
  std::vector<ProfilePoint> p;
  for (int r = 0; r <= rings; ++r) {  // bottom cap, from the pole up to the equator
    float t = static_cast<float>(r) / static_cast<float>(rings) * 0.5f * Mathf::kPi;
    float s = std::sin(t), c = -std::cos(t);
    p.push_back({0.5f * s, -0.5f + 0.5f * c, s, c, 0.25f * static_cast<float>(r) / static_cast<float>(rings)});
  }
  // The equator appears twice, at y = -0.5 and 0.5, and the strip Revolve puts between the two
  // rows is the straight wall, taking v from 0.25 to 0.75.
  for (int r = 0; r <= rings; ++r) {  // top cap, from the equator to the pole
    float t = static_cast<float>(r) / static_cast<float>(rings) * 0.5f * Mathf::kPi;
    float s = std::cos(t), c = std::sin(t);
    p.push_back({0.5f * s, 0.5f + 0.5f * c, s, c, 0.75f + 0.25f * static_cast<float>(r) / static_cast<float>(rings)});
  }
  Revolve(m, p, segments);
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  MeshData m;
  // The side's normals are horizontal, and the discs bring their own rim vertices with vertical
  // ones, which keeps the rim hard.
  Revolve(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
  Disc(m, 1, 0.5f, 1, segments);
  Disc(m, -1, 0.5f, -1, segments);
  return m;
}

MeshData MeshData::Plane() {
  MeshData m;
  const int n = 10;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      AddVertex(m, {static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                {static_cast<float>(x) / n, static_cast<float>(z) / n});
  for (std::uint32_t z = 0; z < n; ++z)
    for (std::uint32_t x = 0; x < n; ++x) {
      // Rows hold 11 vertices: cell x = 2, z = 1 has corners 13, 14, 24 and 25.
      std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

MeshData MeshData::Quad() {
  MeshData m;
  AddVertex(m, {-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
  AddVertex(m, {0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
  AddVertex(m, {0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
  AddVertex(m, {-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

}  // namespace engine
