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

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// A double-precision 3-vector for the curve's internal arithmetic.
struct Vec3d {
  double x = 0, y = 0, z = 0;
  constexpr Vec3d() = default;
  constexpr Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit constexpr Vec3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vec3d operator+(Vec3d o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3d operator-(Vec3d o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3d operator-() const { return {-x, -y, -z}; }
  constexpr Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
  static constexpr double Dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3d Cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  double Length() const;
  // Unit vector, or zero when the length is at most 1e-12.
  Vec3d Normalized() const;
  Vector3 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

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
  int SegmentCount() const { return static_cast<int>(segments_.size()); }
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
  // One cubic per segment, in Hermite-free polynomial form: c(u) = ((a u + b) u + c) u + d, u in [0, 1].
  struct Segment {
    Vec3d a, b, c, d;
    Vec3d up0, up1;
    double length0 = 0;            // arc length from the curve's start to this segment's start
    std::vector<double> knots;     // cumulative length inside the segment at u = i / kSubdivisions
  };
  static constexpr int kSubdivisions = 16;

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
