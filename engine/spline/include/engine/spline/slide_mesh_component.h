// SlideMesh: gives a slide object its drawn surface and its collider from the Spline on the same
// object: at Awake (and on Rebuild) it lays the trough or tube of slide_mesh.h along the spline,
// in the object's local space, and hands the triangles to the object's MeshRenderer and
// MeshCollider, whichever it has. The collider always gets the inner surface only; a triangle
// mesh collides from both sides anyway.
//
// Scene fields: "radius", "arcDegrees", "sides", "stepLength", "doubleSided" (see SlideShape).
// Method "Rebuild" for scene-wired events (after the points change).
#pragma once

#include "engine/core/component.h"
#include "engine/spline/slide_mesh.h"

namespace engine {

template <class T>
class ComponentType;

class SlideMesh : public Component {
 public:
  static void Describe(ComponentType<SlideMesh>& t);

  void Awake() override { Rebuild(); }
  // Throws MissingReferenceError when the object has no Spline.
  void Rebuild();

  // The cross-section, as SlideShape has it.
  float radius = 1.5f;
  float arcDegrees = 180.0f;
  int sides = 16;
  float stepLength = 0.5f;
  bool doubleSided = false;
  SlideShape Shape() const { return {radius, arcDegrees, sides, stepLength, doubleSided}; }
  // Triangles last built (for tests and tools).
  int TriangleCount() const { return triangles_; }

 private:
  int triangles_ = 0;
};

}  // namespace engine
