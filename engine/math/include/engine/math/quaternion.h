// Rotations as unit quaternions. A product a * b means first b, then a.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Composition: (a * b) applies b first, then a.
  Quaternion operator*(const Quaternion& b) const;
  Vector3 operator*(Vector3 v) const;
  constexpr bool operator==(const Quaternion&) const = default;

  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;
  // Euler angles in degrees, applied z, then x, then y (about world-fixed axes in that order).
  Vector3 EulerAngles() const;

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Rotation by angle degrees about axis (any length above 1e-5; a shorter axis gives identity).
  static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
  // Rotation of z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Forward axis along forward, up axis as close to up as possible. A zero forward gives identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation that turns from onto to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Angle in degrees between two rotations: 2·acos|dot|, 0 when they are equal.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Interpolations with the factor clamped to [0, 1], taking the shorter arc.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // normalised linear
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

}  // namespace engine
