// Slide geometry: a trough or a tube laid along a spline, as triangles for drawing and for a
// triangle-mesh collider. The spline runs along the floor of the slide (the lowest line of the
// cross-section, in the spline's up direction), so whatever rides the spline's positioner rides
// on the slide's surface. The cross-section is an arc of a circle centred one radius above the
// spline: 180 degrees gives a half-pipe, 360 a closed tube. Faces and normals point inwards, at
// what slides inside; doubleSided appends the outside after it, the same vertices and triangles
// again facing out (for drawing a thin trough seen from below). Coordinates are those of the curve given: build from Spline::LocalCurve() to get a mesh
// in the slide object's local space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/spline/spline_curve.h"

namespace engine {

struct SlideShape {
  float radius = 1.5f;        // of the cross-section's circle
  float arcDegrees = 180.0f;  // how much of the circle, centred on the floor; (0, 360]
  int sides = 16;             // segments across the arc, at least one per 45 degrees
  float stepLength = 0.5f;    // target spacing of cross-sections along the spline
  bool doubleSided = false;
};

struct SlideGeometry {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;  // u across the arc (0..1), v the distance along the spline
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from the normal's side

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Number of cross-sections along the spline.
  int rings = 0;
};

// Out-of-range shape values are brought into range (at most 4096 cross-sections). An empty curve
// gives empty geometry.
SlideGeometry BuildSlideGeometry(const SplineCurve& curve, const SlideShape& shape);

}  // namespace engine
