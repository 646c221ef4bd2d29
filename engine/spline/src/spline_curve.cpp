#include "engine/spline/spline_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Five-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, and the speed of a
// cubic is smooth enough that sixteen such panels per segment leave errors far below 1e-9.
constexpr double kGaussX[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                               0.9061798459386640};
constexpr double kGaussW[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                               0.2369268850561891};

// Coarse samples per segment for projection, and how many separate nearest stretches are refined.
constexpr int kScanPerSegment = 16;
constexpr size_t kCandidates = 4;

constexpr double kMergeDistance = 1e-9;

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Any unit vector perpendicular to f.
Vec3d AnyPerpendicular(Vec3d f) {
  Vec3d axis = std::fabs(f.y) < 0.9 ? Vec3d(0, 1, 0) : Vec3d(0, 0, 1);
  return Vec3d::Cross(Vec3d::Cross(f, axis), f).Normalized();
}

}  // namespace

SplineCurve::SplineCurve(const std::vector<SplinePoint>& points) {
  std::vector<Vec3d> positions, ups;
  for (const SplinePoint& p : points) {
    positions.push_back(Vec3d(p.position));
    ups.push_back(Vec3d(p.up));
  }
  Build(std::move(positions), std::move(ups));
}

void SplineCurve::Build(std::vector<Vec3d> positions, std::vector<Vec3d> ups) {
  for (size_t i = 0; i < positions.size(); ++i) {
    if (!points_.empty() && (positions[i] - points_.back()).Length() < kMergeDistance) continue;
    points_.push_back(positions[i]);
    Vec3d up = ups[i].Normalized();
    ups_.push_back(up.Length() > 0 ? up : Vec3d(0, 1, 0));
  }
  const size_t n = points_.size();
  if (n < 2) return;

  segments_.resize(n - 1);
  double total = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3d p1 = points_[i], p2 = points_[i + 1];
    const double t12 = std::sqrt((p2 - p1).Length());
    Vec3d m1, m2;
    // Tangents (scaled to the segment) from the quadratic through three neighbouring points in
    // centripetal knots: at an inner point that is Catmull-Rom's tangent; at an end it is the
    // same quadratic's slope there, which follows a bend much better than a mirrored point.
    if (i > 0) {
      const Vec3d p0 = points_[i - 1];
      const double t01 = std::sqrt((p1 - p0).Length());
      m1 = (p2 - p1) + ((p1 - p0) * (1.0 / t01) - (p2 - p0) * (1.0 / (t01 + t12))) * t12;
    } else if (n > 2) {
      const Vec3d p3 = points_[2];
      const double h1 = t12, h2 = std::sqrt((p3 - p2).Length());
      m1 = (p1 * (-(2 * h1 + h2) / (h1 * (h1 + h2))) + p2 * ((h1 + h2) / (h1 * h2)) +
            p3 * (-h1 / ((h1 + h2) * h2))) * h1;
    } else {
      m1 = p2 - p1;
    }
    if (i + 2 < n) {
      const Vec3d p3 = points_[i + 2];
      const double t23 = std::sqrt((p3 - p2).Length());
      m2 = (p2 - p1) + ((p3 - p2) * (1.0 / t23) - (p3 - p1) * (1.0 / (t12 + t23))) * t12;
    } else if (n > 2) {
      const Vec3d p0 = points_[i - 1];
      const double h1 = std::sqrt((p1 - p0).Length()), h2 = t12;
      m2 = (p0 * (h2 / (h1 * (h1 + h2))) + p1 * (-(h1 + h2) / (h1 * h2)) +
            p2 * ((h1 + 2 * h2) / ((h1 + h2) * h2))) * h2;
    } else {
      m2 = p2 - p1;
    }

    Segment& s = segments_[i];
    s.a = p1 * 2.0 - p2 * 2.0 + m1 + m2;
    s.b = p1 * -3.0 + p2 * 3.0 - m1 * 2.0 - m2;
    s.c = m1;
    s.d = p1;
    s.up0 = ups_[i];
    s.up1 = ups_[i + 1];
    s.length0 = total;
    s.knots.resize(kSubdivisions + 1);
    s.knots[0] = 0;
    for (int k = 0; k < kSubdivisions; ++k)
      s.knots[k + 1] = s.knots[k] + LengthInSegment(s, double(k) / kSubdivisions, double(k + 1) / kSubdivisions);
    total += s.knots[kSubdivisions];
  }
  length_ = total;
}

double SplineCurve::Speed(const Segment& s, double u) const {
  Vec3d d = (s.a * (3 * u) + s.b * 2.0) * u + s.c;
  return d.Length();
}

double SplineCurve::LengthInSegment(const Segment& s, double u0, double u1) const {
  const double half = 0.5 * (u1 - u0), mid = 0.5 * (u0 + u1);
  double sum = 0;
  for (int i = 0; i < 5; ++i) sum += kGaussW[i] * Speed(s, mid + half * kGaussX[i]);
  return sum * half;
}

void SplineCurve::Locate(double g, int& index, double& u) const {
  const int last = static_cast<int>(segments_.size()) - 1;
  // Clamped as a double: a parameter beyond int (a huge or NaN distance) must not reach the cast.
  const double whole = std::floor(g);
  index = whole >= 0 ? static_cast<int>(std::min(whole, static_cast<double>(last))) : 0;
  u = std::clamp(g - index, 0.0, 1.0);
}

Vec3d SplineCurve::Position(double g) const {
  int i;
  double u;
  Locate(g, i, u);
  const Segment& s = segments_[static_cast<size_t>(i)];
  return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

Vec3d SplineCurve::Derivative(double g) const {
  int i;
  double u;
  Locate(g, i, u);
  const Segment& s = segments_[static_cast<size_t>(i)];
  return (s.a * (3 * u) + s.b * 2.0) * u + s.c;
}

double SplineCurve::DistanceAt(double g) const {
  int i;
  double u;
  Locate(g, i, u);
  const Segment& s = segments_[static_cast<size_t>(i)];
  const int k = std::min(static_cast<int>(u * kSubdivisions), kSubdivisions - 1);
  const double uk = double(k) / kSubdivisions;
  return s.length0 + s.knots[static_cast<size_t>(k)] + LengthInSegment(s, uk, u);
}

double SplineCurve::ParameterAtDistance(double distance) const {
  if (segments_.empty()) return 0;
  distance = std::clamp(distance, 0.0, length_);
  // The segment whose start is the last one at or before the distance.
  size_t i = 0;
  {
    size_t lo = 0, hi = segments_.size();
    while (hi - lo > 1) {
      size_t m = (lo + hi) / 2;
      (segments_[m].length0 <= distance ? lo : hi) = m;
    }
    i = lo;
  }
  const Segment& s = segments_[i];
  const double local = distance - s.length0;
  size_t k = 0;
  while (k + 1 < static_cast<size_t>(kSubdivisions) && s.knots[k + 1] <= local) ++k;
  // Newton's method on the length, kept inside the panel's bracket by bisection.
  double lo = double(k) / kSubdivisions, hi = double(k + 1) / kSubdivisions;
  const double base = s.knots[k];
  const double span = s.knots[k + 1] - base;
  double u = span > 0 ? lo + (hi - lo) * std::clamp((local - base) / span, 0.0, 1.0) : lo;
  const double uk = double(k) / kSubdivisions;
  for (int iter = 0; iter < 60; ++iter) {
    const double f = base + LengthInSegment(s, uk, u) - local;
    if (std::fabs(f) < 1e-13 * std::max(1.0, length_)) break;
    if (f > 0) hi = u; else lo = u;
    const double speed = Speed(s, u);
    double next = speed > 1e-12 ? u - f / speed : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (hi - lo < 1e-15) break;
    u = next;
  }
  return static_cast<double>(i) + u;
}

SplineSample SplineCurve::SampleAt(double g) const {
  SplineSample out;
  if (points_.empty()) return out;
  if (segments_.empty()) {
    out.position = points_[0].ToFloat();
    Vec3d up = ups_[0];
    Vec3d f(0, 0, 1);
    Vec3d ortho = (up - f * Vec3d::Dot(up, f)).Normalized();
    out.up = (ortho.Length() > 0 ? ortho : AnyPerpendicular(f)).ToFloat();
    return out;
  }
  int i;
  double u;
  Locate(g, i, u);
  const Segment& s = segments_[static_cast<size_t>(i)];
  const Vec3d pos = ((s.a * u + s.b) * u + s.c) * u + s.d;
  Vec3d f = ((s.a * (3 * u) + s.b * 2.0) * u + s.c).Normalized();
  if (f.Length() == 0) f = (s.a + s.b + s.c).Normalized();  // a momentary stop: use the chord
  if (f.Length() == 0) f = Vec3d(0, 0, 1);
  Vec3d up = (s.up0 * (1 - u) + s.up1 * u).Normalized();
  if (up.Length() == 0) up = s.up0;
  Vec3d ortho = (up - f * Vec3d::Dot(up, f)).Normalized();
  if (ortho.Length() < 1e-6) ortho = AnyPerpendicular(f);
  out.position = pos.ToFloat();
  out.forward = f.ToFloat();
  out.up = ortho.ToFloat();
  out.percent = length_ > 0 ? Clamp01(DistanceAt(g) / length_) : 0;
  return out;
}

double SplineCurve::Length(double fromPercent, double toPercent) const {
  return std::fabs(Clamp01(toPercent) - Clamp01(fromPercent)) * length_;
}

double SplineCurve::PercentToDistance(double percent) const { return Clamp01(percent) * length_; }

double SplineCurve::DistanceToPercent(double distance) const {
  return length_ > 0 ? Clamp01(distance / length_) : 0;
}

SplineSample SplineCurve::Evaluate(double percent) const {
  SplineSample out = SampleAt(ParameterAtDistance(PercentToDistance(percent)));
  // The percent asked for is exact; the one recomputed from the parameter differs by rounding.
  if (length_ > 0) out.percent = Clamp01(percent);
  return out;
}

SplineSample SplineCurve::EvaluateAtDistance(double distance) const {
  return Evaluate(DistanceToPercent(distance));
}

SplineSample SplineCurve::Project(Vector3 point, double fromPercent, double toPercent) const {
  if (segments_.empty()) return SampleAt(0);
  if (fromPercent > toPercent) std::swap(fromPercent, toPercent);
  const double g0 = ParameterAtDistance(PercentToDistance(fromPercent));
  const double g1 = ParameterAtDistance(PercentToDistance(toPercent));
  const Vec3d p(point);
  auto dist2 = [&](double g) {
    Vec3d d = Position(g) - p;
    return Vec3d::Dot(d, d);
  };
  if (g1 - g0 <= 0) return SampleAt(g0);

  // Coarse scan.
  const int steps = std::max(2, static_cast<int>(std::ceil((g1 - g0) * kScanPerSegment)));
  std::vector<double>& gs = scanG_;
  std::vector<double>& ds = scanD_;
  gs.resize(static_cast<size_t>(steps) + 1);
  ds.resize(gs.size());
  for (int i = 0; i <= steps; ++i) {
    gs[static_cast<size_t>(i)] = i == steps ? g1 : g0 + (g1 - g0) * i / steps;
    ds[static_cast<size_t>(i)] = dist2(gs[static_cast<size_t>(i)]);
  }
  // The local minima of the scan, nearest first (equally near ones in scan order).
  std::vector<size_t>& minima = minima_;
  minima.clear();
  for (size_t i = 0; i < gs.size(); ++i) {
    bool left = i == 0 || ds[i] <= ds[i - 1];
    bool right = i + 1 == gs.size() || ds[i] <= ds[i + 1];
    if (left && right) minima.push_back(i);
  }
  for (size_t i = 1; i < minima.size(); ++i)
    for (size_t j = i; j > 0 && ds[minima[j]] < ds[minima[j - 1]]; --j) std::swap(minima[j], minima[j - 1]);
  if (minima.size() > kCandidates) minima.resize(kCandidates);

  // Golden-section refinement of each candidate between its scan neighbours.
  const double invPhi = (std::sqrt(5.0) - 1) / 2;
  double bestG = gs[minima[0]], bestD = ds[minima[0]];
  for (size_t m : minima) {
    double a = gs[m > 0 ? m - 1 : 0], b = gs[std::min(m + 1, gs.size() - 1)];
    double c = b - (b - a) * invPhi, d = a + (b - a) * invPhi;
    double fc = dist2(c), fd = dist2(d);
    while (b - a > 1e-10) {
      if (fc <= fd) {
        b = d; d = c; fd = fc;
        c = b - (b - a) * invPhi; fc = dist2(c);
      } else {
        a = c; c = d; fc = fd;
        d = a + (b - a) * invPhi; fd = dist2(d);
      }
    }
    double g = 0.5 * (a + b);
    // The ends of the bracket may be nearer than its inside (a minimum at the range's end).
    for (double cand : {gs[m], g, a, b}) {
      double dc = dist2(cand);
      if (dc < bestD || (dc == bestD && cand < bestG)) { bestD = dc; bestG = cand; }
    }
  }
  return SampleAt(bestG);
}

}  // namespace engine
