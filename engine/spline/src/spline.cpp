#include "engine/spline/spline.h"

#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "spline_point_codec.h"

namespace engine {

void Spline::Describe(ComponentType<Spline>& t) { t.Field("points", &Spline::points_); }

void Spline::SetPoints(std::vector<SplinePoint> points) {
  points_ = std::move(points);
  dirty_ = true;
}

const SplineCurve& Spline::WorldCurve() const {
  const Transform& tr = transform();
  const Vector3 position = tr.Position();
  const Quaternion rotation = tr.Rotation();
  const Vector3 scale = tr.LossyScale();
  // Fields written by the scene loader bypass SetPoints; they are in place before any query,
  // and the first query always builds.
  if (dirty_ || !(position == cachedPosition_) || !(rotation == cachedRotation_) || !(scale == cachedScale_)) {
    // The curve is an affine combination of its points, so mapping the points maps the curve.
    world_ = SplineCurve(
        points_, [&](Vector3 p) { return tr.TransformPoint(p); },
        [&](Vector3 d) { return tr.TransformDirection(d); });
    cachedPosition_ = position;
    cachedRotation_ = rotation;
    cachedScale_ = scale;
    dirty_ = false;
  }
  return world_;
}

SplineSample Spline::Evaluate(double percent) const { return WorldCurve().Evaluate(percent); }

SplineSample Spline::EvaluateAtDistance(double distance) const { return WorldCurve().EvaluateAtDistance(distance); }

SplineSample Spline::Project(Vector3 worldPoint, double fromPercent, double toPercent) const {
  return WorldCurve().Project(worldPoint, fromPercent, toPercent);
}

double Spline::CalculateLength(double fromPercent, double toPercent) const {
  return WorldCurve().Length(fromPercent, toPercent);
}

double Spline::PercentToDistance(double percent) const { return WorldCurve().PercentToDistance(percent); }

double Spline::DistanceToPercent(double distance) const { return WorldCurve().DistanceToPercent(distance); }

}  // namespace engine
