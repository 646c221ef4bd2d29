// Spline: a component that lays a curve through control points given in its object's local
// space, and answers in world space (the points are carried through the object's transform, so
// moving, turning or scaling the object moves the curve). Percent is the arc-length fraction: 0
// at the first point, 1 at the last, and percent × CalculateLength() is the distance along it.
//
// Scene field: "points", a list of control points (see spline_point_codec.h). Queries rebuild
// the world curve only when the points or the object's world pose have changed since the last one.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/spline/spline_curve.h"

namespace engine {

template <class T>
class ComponentType;

class Spline : public Component {
 public:
  static void Describe(ComponentType<Spline>& t);

  const std::vector<SplinePoint>& Points() const { return points_; }
  // Control points in local space.
  void SetPoints(std::vector<SplinePoint> points);

  // The world sample at a percent (clamped to 0..1), or at a distance from the start (clamped to
  // 0..CalculateLength()).
  SplineSample Evaluate(double percent) const;
  SplineSample EvaluateAtDistance(double distance) const;
  Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }

  // The nearest point of the curve to a world point, searched between two percents (the whole
  // curve by default): its world position, direction, up and percent (double).
  SplineSample Project(Vector3 worldPoint, double fromPercent = 0.0, double toPercent = 1.0) const;

  // World arc length between two percents (the whole curve by default).
  double CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const;
  double PercentToDistance(double percent) const;
  double DistanceToPercent(double distance) const;

  // The curve in world space as of now, and the same curve in the object's local space.
  const SplineCurve& WorldCurve() const;
  SplineCurve LocalCurve() const { return SplineCurve(points_); }

 private:
  std::vector<SplinePoint> points_;

  mutable SplineCurve world_;
  mutable bool dirty_ = true;
  mutable Vector3 cachedPosition_{};
  mutable Quaternion cachedRotation_{};
  mutable Vector3 cachedScale_{1, 1, 1};
};

}  // namespace engine
