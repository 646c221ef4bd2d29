/*
 * Keeps an object at a distance along a spline: the distance is clamped to the curve, sampled
 * there, and the sample's position and rotation go to the transform.
 */
#include "engine/spline/spline_positioner.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"

namespace engine {

void SplinePositioner::Describe(ComponentType<SplinePositioner>& t) {
  t.Field("spline", &SplinePositioner::spline_);
  t.Field("distance", &SplinePositioner::distance_);
  t.Method("SetDistance", &SplinePositioner::SetDistance);
}

void SplinePositioner::Start() {
  // SetDistance dereferences spline_, so it must be set before any call.
  if (spline_) SetDistance(distance_);
}

void SplinePositioner::SetDistance(double distance) {
  const SplineCurve& curve = spline_->WorldCurve();
  // On a curve of length 10, a request for 12 is stored as 10.
  distance_ = std::clamp(distance, 0.0, curve.Length());
  const SplineSample s = curve.EvaluateAtDistance(distance_);
  percent_ = s.percent;
  transform().SetPositionAndRotation(s.position, s.Rotation());
}

}  // namespace engine
