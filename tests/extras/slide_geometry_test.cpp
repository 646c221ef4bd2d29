// The slide's triangles: where they lie relative to the spline, and which way they face.
#include "engine/spline/slide_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Every triangle's winding normal agrees with its vertices' normals, and is not degenerate.
void ExpectFacesFollowNormals(const SlideGeometry& g) {
  ASSERT_EQ(g.indices.size() % 3, 0u);
  for (size_t k = 0; k < g.indices.size(); k += 3) {
    const Vector3 a = g.positions[g.indices[k]], b = g.positions[g.indices[k + 1]], c = g.positions[g.indices[k + 2]];
    const Vector3 face = Vector3::Cross(b - a, c - a);
    ASSERT_GT(face.Magnitude(), 0) << "triangle " << k / 3;
    const Vector3 n = g.normals[g.indices[k]] + g.normals[g.indices[k + 1]] + g.normals[g.indices[k + 2]];
    EXPECT_GT(Vector3::Dot(face.Normalized(), n.Normalized()), 0.9f) << "triangle " << k / 3;
  }
}

TEST(SlideGeometry, TroughAndTubeAroundACurvedSpline) {
  // A slide that bends and drops, with ups tilted towards the bend like a banked turn.
  SplineCurve curve({{{0, 5, 0}, {0, 1, 0}}, {{0, 4, 6}, {0.3f, 1, 0}}, {{5, 2, 10}, {0, 1, 0}}, {{12, 0, 10}, {0, 1, 0}}});
  struct Case { float arc; int sides; bool doubleSided; };
  for (const Case k : {Case{180, 16, false}, Case{360, 24, false}, Case{120, 8, true}}) {
    SlideShape shape;
    shape.radius = 2;
    shape.arcDegrees = k.arc;
    shape.sides = k.sides;
    shape.stepLength = 0.25f;
    shape.doubleSided = k.doubleSided;
    const SlideGeometry g = BuildSlideGeometry(curve, shape);
    const int across = k.sides + 1;
    const int copies = k.doubleSided ? 2 : 1;
    ASSERT_EQ(g.positions.size(), size_t(g.rings * across * copies));
    ASSERT_EQ(g.normals.size(), g.positions.size());
    ASSERT_EQ(g.uvs.size(), g.positions.size());
    EXPECT_EQ(g.TriangleCount(), (g.rings - 1) * k.sides * 2 * copies);
    EXPECT_GE(g.rings, int(curve.Length() / 0.25));
    ExpectFacesFollowNormals(g);

    for (int i = 0; i < g.rings; ++i) {
      const SplineSample s = curve.EvaluateAtDistance(curve.Length() * i / (g.rings - 1));
      const Vector3 centre = s.position + s.up * 2.0f;
      for (int j = 0; j < across; ++j) {
        const Vector3 p = g.positions[size_t(i * across + j)];
        // On the circle, in the plane across the spline, normal pointing at the centre.
        EXPECT_NEAR(Vector3::Distance(p, centre), 2.0, 1e-4);
        EXPECT_NEAR(Vector3::Dot(p - centre, s.forward), 0, 1e-4);
        EXPECT_GT(Vector3::Dot(g.normals[size_t(i * across + j)], centre - p), 0);
      }
      // The middle of the arc is the floor, on the spline itself.
      EXPECT_NEAR(Vector3::Distance(g.positions[size_t(i * across + k.sides / 2)], s.position), 0, 1e-4);
    }
    if (k.arc == 360) {
      // A tube closes: its first and last columns meet.
      for (int i = 0; i < g.rings; ++i)
        EXPECT_NEAR(Vector3::Distance(g.positions[size_t(i * across)], g.positions[size_t(i * across + k.sides)]), 0,
                    1e-4);
    }
  }
}

TEST(SlideGeometry, OutOfRangeShapesAreClampedAndEmptyCurvesGiveNothing) {
  SplineCurve line({{{0, 0, 0}}, {{0, 0, 1000}}});
  SlideShape shape;
  shape.sides = 0;
  shape.stepLength = 0;   // would ask for a million rings
  shape.arcDegrees = 900;
  const SlideGeometry g = BuildSlideGeometry(line, shape);
  EXPECT_LE(g.rings, 4096);
  EXPECT_GE(g.rings, 2);
  EXPECT_EQ(g.positions.size(), size_t(g.rings * 9));  // a full circle needs at least 8 sides
  ExpectFacesFollowNormals(g);

  EXPECT_TRUE(BuildSlideGeometry(SplineCurve{std::vector<SplinePoint>{}}, SlideShape{}).positions.empty());
}

}  // namespace
}  // namespace engine
