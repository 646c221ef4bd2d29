/*
 * Holds the vector operations that need a guard against tiny lengths or rounding. Each tests the
 * length before dividing, so degenerate input gives a defined result instead of NaN.
 */
#include "engine/math/vector.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector2 Vector2::Normalized() const {
  float m = Magnitude();
  return m > kNormalizeEpsilon ? *this / m : Vector2{};
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float m = v.Magnitude();
  // The second test matters for a negative maxLength, where a zero vector would otherwise be
  // divided by its zero length.
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::Normalized() const {
  float m = Magnitude();
  return m > kNormalizeEpsilon ? *this / m : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // Returning target itself avoids leftover rounding error.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float m = v.Magnitude();
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sq = planeNormal.SqrMagnitude();
  // Too short a normal defines no plane, so v passes through unchanged.
  if (sq < 1e-12f) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sq);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can take the cosine of parallel vectors past 1, and acos would return NaN.
  float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::kRad2Deg;
}

}  // namespace engine
