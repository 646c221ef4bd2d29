// Vec3d: a double-precision 3-vector, for the spline's internal arithmetic (arc lengths and
// projections to 1e-6 of a percent need more than 32-bit floats over a long slide).
#pragma once

#include <cmath>

#include "engine/math/vector.h"

namespace engine {

struct Vec3d {
  double x = 0, y = 0, z = 0;
  constexpr Vec3d() = default;
  constexpr Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit constexpr Vec3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vec3d operator+(Vec3d o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3d operator-(Vec3d o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3d operator-() const { return {-x, -y, -z}; }
  constexpr Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
  static constexpr double Dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3d Cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Unit vector, or zero when the length is at most 1e-12.
  Vec3d Normalized() const {
    const double m = Length();
    return m <= 1e-12 ? Vec3d() : *this * (1.0 / m);
  }
  Vector3 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

}  // namespace engine
