// SplineCurve: the geometry of a spline in one coordinate frame, in double precision. A
// centripetal Catmull-Rom curve through control points, each with an up direction, parameterised
// by arc length: a percent of 0 is the first point, 1 the last, and percent × Length() is the
// distance travelled along the curve. The Spline component builds one in world space; the slide
// mesh builds one in the slide's local space.
//
// Centripetal (alpha = 0.5) rather than uniform Catmull-Rom, because level designers space their
// points unevenly and the uniform form then overshoots and can loop inside a segment.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/spline/spline_sample.h"
#include "engine/spline/vec3d.h"

namespace engine {

class SplineCurve {
 public:
  SplineCurve() = default;
  // Consecutive points closer than 1e-9 are merged (the first one's up is kept). No points gives
  // an empty curve whose samples are at the origin; one point gives a curve of length 0.
  explicit SplineCurve(const std::vector<SplinePoint>& points);
  // The same points carried through a map (position by point, up by direction), e.g. a transform.
  template <class PointMap, class DirectionMap>
  SplineCurve(const std::vector<SplinePoint>& points, PointMap point, DirectionMap direction);

  bool Empty() const { return points_.empty(); }
  // Arc length between two percents (clamped to 0..1, either order).
  double Length(double fromPercent = 0, double toPercent = 1) const;

  // The sample at a percent (clamped to 0..1) or at a distance along the curve (clamped to
  // 0..Length()).
  SplineSample Evaluate(double percent) const;
  SplineSample EvaluateAtDistance(double distance) const;
  double PercentToDistance(double percent) const;
  double DistanceToPercent(double distance) const;

  // The nearest point of the curve between two percents to a point. A coarse scan of the curve
  // finds the few nearest stretches, each is refined to 1e-10 of its parameter, and the nearest
  // refined point wins, so a curve that doubles back close to itself does not pick the wrong
  // branch. Ties go to the lower percent.
  SplineSample Project(Vector3 point, double fromPercent = 0, double toPercent = 1) const;

 private:
  // One cubic per segment in power form, c(u) = ((a u + b) u + c) u + d for u in [0, 1].
  struct Segment {
    Vec3d a, b, c, d;
    Vec3d up0, up1;
    double length0 = 0;            // arc length from the curve's start to this segment's start
    std::vector<double> knots;     // cumulative length inside the segment at u = i / kSubdivisions
  };
  static constexpr int kSubdivisions = 16;
  // Project's scan, kept between calls so that following a curve every frame allocates nothing.
  mutable std::vector<double> scanG_, scanD_;
  mutable std::vector<size_t> minima_;

  void Build(std::vector<Vec3d> positions, std::vector<Vec3d> ups);
  Vec3d Position(double g) const;    // g = segment index + u
  Vec3d Derivative(double g) const;  // d position / d u
  double Speed(const Segment& s, double u) const;
  double LengthInSegment(const Segment& s, double u0, double u1) const;  // Gauss-Legendre
  double DistanceAt(double g) const;
  double ParameterAtDistance(double distance) const;
  SplineSample SampleAt(double g) const;
  void Locate(double g, int& index, double& u) const;

  std::vector<Vec3d> points_;
  std::vector<Vec3d> ups_;
  std::vector<Segment> segments_;
  double length_ = 0;
};

template <class PointMap, class DirectionMap>
SplineCurve::SplineCurve(const std::vector<SplinePoint>& points, PointMap point, DirectionMap direction) {
  std::vector<Vec3d> positions, ups;
  positions.reserve(points.size());
  ups.reserve(points.size());
  for (const SplinePoint& p : points) {
    positions.push_back(Vec3d(point(p.position)));
    ups.push_back(Vec3d(direction(p.up)));
  }
  Build(std::move(positions), std::move(ups));
}

}  // namespace engine
