// SplinePositioner: places its own object at a distance along a spline, forward axis along the
// spline's direction and up axis along the spline's up. It moves the object only when told to
// (SetDistance, and once at Start when a spline is set); it fires no triggers and follows no
// junctions. Distances outside 0..length leave it at the nearer end.
//
// Scene fields: "spline" (a reference to a Spline), "distance" (length units from the start).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/spline/spline.h"

namespace engine {

template <class T>
class ComponentType;

class SplinePositioner : public Component {
 public:
  static void Describe(ComponentType<SplinePositioner>& t);

  // Start: puts the object at its distance when a spline is set.
  void Start() override;

  Spline* GetSpline() const { return spline_.Get(); }
  // Changes the spline without moving the object; the next SetDistance measures along it.
  void SetSpline(Spline* spline) { spline_.Reset(spline); }

  // Moves the object to the given distance from the spline's start (clamped to the spline's
  // length) at once. Throws MissingReferenceError when no spline is set.
  void SetDistance(double distance);
  // The distance last applied, after clamping.
  double Distance() const { return distance_; }
  // The percent of the point last applied.
  double Percent() const { return percent_; }

 private:
  Ref<Spline> spline_;
  double distance_ = 0;
  double percent_ = 0;
};

}  // namespace engine
