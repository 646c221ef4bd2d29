/*
 * Builds, combines and interpolates rotations held as quaternions. Products, vector rotation and
 * Euler angles are worked out here, while GLM handles the matrix conversion, the shortest arc
 * between directions and normalising. Angles are degrees at the interface and radians inside.
 * Directions or axes too short to normalise give the identity rather than NaN.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// This constructor call passes w first, whereas Quaternion's braces take it last; mixing the two
// orders yields a different rotation.
glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// Rotations closer than this (in |dot|) count as equal, as in the angle helpers players' tools use.
constexpr float kEqualDot = 1.0f - 1e-6f;

}  // namespace

// The product applies b first and then this rotation, so the order of factors matters.
Quaternion Quaternion::operator*(const Quaternion& b) const {
  return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
          w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
}

// Holds for unit quaternions only; another length would distort the result.
Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q×v) + 2q×(q×v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
  const float s = x * x + y * y + z * z + w * w;
  // Of unit length to the last bit, as most products of unit rotations come out: the square root
  // and the divisions by 1 would give back the very same values.
  if (s == 1.0f) return *this;
  float m = std::sqrt(s);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = qy * qx * qz.
  Vector3 r = *this * Vector3::Right();
  Vector3 u = *this * Vector3::Up();
  Vector3 f = *this * Vector3::Forward();
  // Forward's y is minus the sine of the x angle. Rounding can push it just past 1, where asin
  // would return NaN, hence the clamp.
  float sx = std::clamp(-f.y, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(f.x, f.z);
    az = std::atan2(r.y, u.y);
  } else {
    // With x at about ±90 degrees, the y and z turns share one axis and can't be told apart, so
    // the whole turn goes to y and z stays zero.
    ay = std::atan2(-r.z, r.x);
    az = 0.0f;
  }
  // The inverse functions return negative angles too: -90 becomes 270.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(ax * Mathf::kRad2Deg), wrap(ay * Mathf::kRad2Deg), wrap(az * Mathf::kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // The exact test works because Normalized() returns a true zero for short input.
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float half = angleDegrees * Mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // Read right to left: the turn about z comes first, then x, then y. EulerAngles() undoes this
  // very order.
  return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
         AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0.0f) {
    // up is parallel to forward: any right axis will do; take the one nearest the world's.
    return FromToRotation(Vector3::Forward(), f);
  }
  // f and r are already perpendicular unit vectors, so u needs no normalising.
  Vector3 u = Vector3::Cross(f, r);
  glm::mat3 m(ToGlm(r), ToGlm(u), ToGlm(f));
  return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  return FromGlm(glm::normalize(glm::rotation(ToGlm(a), ToGlm(b))));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign is dropped; the cap keeps acos in its domain. The
  // dot is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > kEqualDot ? 0.0f : 2.0f * std::acos(d) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  glm::quat qa = ToGlm(a), qb = ToGlm(b);
  // Flipping one end picks the shorter of the two arcs.
  if (glm::dot(qa, qb) < 0.0f) qb = -qb;
  float d = std::min(glm::dot(qa, qb), 1.0f);
  // For nearly equal rotations s approaches zero and the division below would break down; a
  // normalised Lerp is close enough there.
  if (d > 0.9995f) return Lerp(a, FromGlm(qb), t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return FromGlm(glm::normalize(qa * wa + qb * wb));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
               a.w + (sign * b.w - a.w) * t};
  return r.Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero. At 90 degrees apart, a limit of 30 gives
  // a t of one third.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
