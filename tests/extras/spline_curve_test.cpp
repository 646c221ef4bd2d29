// The curve's geometry against shapes whose answers are known in closed form.
#include "engine/spline/spline_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<SplinePoint> QuarterCircle(double r, int segments) {
  std::vector<SplinePoint> pts;
  for (int i = 0; i <= segments; ++i) {
    double a = kPi / 2 * i / segments;
    pts.push_back({Vector3(float(r * std::cos(a)), 0, float(r * std::sin(a))), Vector3(0, 1, 0)});
  }
  return pts;
}

void ExpectNear(Vector3 a, Vector3 b, double tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(SplineCurve, StraightLineWithUnevenPointsIsParameterisedByDistance) {
  // Unevenly spaced points on a line: a chord-sum or a per-segment parameter would both go wrong
  // here, the arc-length percent must not.
  SplineCurve c({{{0, 0, 0}}, {{1, 0, 0}}, {{3, 0, 0}}, {{10, 0, 0}}});
  EXPECT_NEAR(c.Length(), 10.0, 1e-9);
  EXPECT_NEAR(c.Length(0.2, 0.7), 5.0, 1e-9);

  struct Case { Vector3 query; double percent; Vector3 point; };
  const Case cases[] = {
      {{4, 2, 0}, 0.4, {4, 0, 0}},
      {{0.5, -3, 1}, 0.05, {0.5, 0, 0}},
      {{7.25, 0, -5}, 0.725, {7.25, 0, 0}},
      {{-4, 1, 0}, 0.0, {0, 0, 0}},    // before the start: the start
      {{15, 0, 3}, 1.0, {10, 0, 0}},   // past the end: the end
  };
  for (const Case& k : cases) {
    SplineSample s = c.Project(k.query);
    EXPECT_NEAR(s.percent, k.percent, 1e-6) << k.query.x;
    ExpectNear(s.position, k.point, 1e-5);
    ExpectNear(s.forward, {1, 0, 0}, 1e-6);
  }
  ExpectNear(c.Evaluate(0.25).position, {2.5, 0, 0}, 1e-5);
  ExpectNear(c.EvaluateAtDistance(6).position, {6, 0, 0}, 1e-5);
  ExpectNear(c.EvaluateAtDistance(60).position, {10, 0, 0}, 1e-5);
  // A restricted range projects onto its own part only.
  EXPECT_NEAR(c.Project({1, 0, 0}, 0.5, 1).percent, 0.5, 1e-6);
}

TEST(SplineCurve, QuarterCircleLengthAndProjection) {
  const double r = 5;
  SplineCurve c(QuarterCircle(r, 32));
  EXPECT_NEAR(c.Length(), kPi * r / 2, 1e-3);
  for (int k = 0; k <= 20; ++k) {
    double a = kPi / 2 * k / 20;
    // From outside and from inside the arc.
    for (double rq : {2 * r, 0.5 * r}) {
      SplineSample s = c.Project(Vector3(float(rq * std::cos(a)), 1.5f, float(rq * std::sin(a))));
      EXPECT_NEAR(s.percent, k / 20.0, 1e-4) << "angle " << a << " radius " << rq;
      // The cubic only approximates the arc: a few 1e-5 of the radius away from it.
      ExpectNear(s.position, Vector3(float(r * std::cos(a)), 0, float(r * std::sin(a))), 3e-4);
      ExpectNear(s.forward, Vector3(float(-std::sin(a)), 0, float(std::cos(a))), 1e-3);
      ExpectNear(s.up, {0, 1, 0}, 1e-6);
    }
  }
}

TEST(SplineCurve, HairpinProjectsOntoTheRightBranchExactly) {
  // Two long branches 1 unit apart joined by a tight turn: a point near one branch lies close to
  // the other too, and a projection that only refines the first coarse hit snaps across.
  SplineCurve c({{{0, 0, 0}}, {{10, 0, 0}}, {{11, 0, 0.5f}}, {{10, 0, 1}}, {{0, 0, 1}}});
  for (int k = 0; k <= 200; ++k) {
    const double p = k / 200.0;
    SplineSample on = c.Evaluate(p);
    // Offset sideways (in the curve's plane) by less than half the gap between the branches.
    Vector3 side = Vector3::Cross(on.up, on.forward) * 0.3f;
    SplineSample s = c.Project(on.position + side + on.up * 0.2f);
    EXPECT_NEAR(s.percent, p, 1e-6) << "percent " << p;
    EXPECT_NEAR(Vector3::Distance(s.position, on.position), 0, 1e-5);
  }
}

TEST(SplineCurve, UpFollowsThePointsAndStaysPerpendicular) {
  // A straight run whose up turns from +y to +x around the forward axis z.
  SplineCurve c({{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 10}, {1, 0, 0}}});
  for (double p : {0.0, 0.3, 0.5, 1.0}) {
    SplineSample s = c.Evaluate(p);
    EXPECT_NEAR(Vector3::Dot(s.up, s.forward), 0, 1e-6);
    EXPECT_NEAR(s.up.Magnitude(), 1, 1e-6);
    const double a = std::atan2(s.up.x, s.up.y);
    EXPECT_NEAR(a, std::atan2(p, 1 - p), 1e-5) << p;  // ups are blended linearly, then normalised
  }
  // An up that lies along the curve is replaced by some perpendicular, never a zero vector.
  SplineCurve along({{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 5}, {0, 0, 1}}});
  EXPECT_NEAR(along.Evaluate(0.5).up.Magnitude(), 1, 1e-6);
  EXPECT_NEAR(Vector3::Dot(along.Evaluate(0.5).up, along.Evaluate(0.5).forward), 0, 1e-6);
}

TEST(SplineCurve, DegenerateCurves) {
  SplineCurve empty{std::vector<SplinePoint>{}};
  EXPECT_EQ(empty.Length(), 0);
  ExpectNear(empty.Project({1, 2, 3}).position, {0, 0, 0}, 0);

  // Repeated points merge; one distinct point is a curve of length 0 that samples to itself.
  SplineCurve dot({{{1, 2, 3}}, {{1, 2, 3}}});
  EXPECT_EQ(dot.Length(), 0);
  ExpectNear(dot.Evaluate(0.7).position, {1, 2, 3}, 0);
  EXPECT_EQ(dot.Project({5, 5, 5}).percent, 0);

  // A duplicate in the middle does not break the tangents or the length.
  SplineCurve dup({{{0, 0, 0}}, {{2, 0, 0}}, {{2, 0, 0}}, {{4, 0, 0}}});
  EXPECT_NEAR(dup.Length(), 4, 1e-9);
  EXPECT_NEAR(dup.Project({3, 1, 0}).percent, 0.75, 1e-6);
}

}  // namespace
}  // namespace engine
