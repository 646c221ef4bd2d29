// SplinePoint and SplineSample: what a spline is made of (control points with an up direction)
// and what it answers (a point on it with its direction, up and percent).
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// One control point: a position and the direction the spline's up should point there.
struct SplinePoint {
  Vector3 position{};
  Vector3 up{0, 1, 0};
};

// A point on a spline: where, which way it runs, its up (perpendicular to forward), and its
// percent (arc-length fraction, 0..1).
struct SplineSample {
  Vector3 position{};
  Vector3 forward{0, 0, 1};
  Vector3 up{0, 1, 0};
  double percent = 0;

  // Forward axis along the spline, up axis along the spline's up.
  Quaternion Rotation() const { return Quaternion::LookRotation(forward, up); }
};

}  // namespace engine
