// RigidPose: a position and a rotation taken together, composed like transforms. The puppet
// works in these: a limb's pose, a bone's pose, the move a teleport applies to them all.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct RigidPose {
  Vector3 position{};
  Quaternion rotation{};

  // (a * b) applies b first, then a: a point p maps to a.rotation * (b.rotation * p + b.position) + a.position.
  RigidPose operator*(const RigidPose& b) const {
    return {position + rotation * b.position, (rotation * b.rotation).Normalized()};
  }
  RigidPose Inverse() const {
    Quaternion inv = rotation.Inverse();
    return {inv * -position, inv};
  }
  Vector3 Apply(Vector3 p) const { return position + rotation * p; }

  // Straight-line position and shortest-arc rotation between two poses, t clamped to [0, 1].
  static RigidPose Interpolate(const RigidPose& a, const RigidPose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t)};
  }
};

// The rotation q as a rotation vector (axis × angle in radians), along the shorter arc.
inline Vector3 RotationVector(Quaternion q) {
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  Vector3 axis{q.x, q.y, q.z};
  const float s = axis.Magnitude();
  if (s < 1e-9f) return axis * 2.0f;  // small angles: 2·sin(θ/2)·axis ≈ θ·axis
  const float angle = 2.0f * std::atan2(s, q.w);
  return axis * (angle / s);
}

}  // namespace engine
