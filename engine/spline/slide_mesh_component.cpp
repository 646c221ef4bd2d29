/*
 * Builds the slide's mesh from the Spline on the same object and hands it to whichever of
 * MeshCollider and MeshRenderer is present. The collider gets the inner surface alone; the
 * renderer also gets the outer one when the slide is double-sided, at the cost of a second build.
 */
#include "engine/spline/slide_mesh_component.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/spline.h"

namespace engine {

void SlideMesh::Describe(ComponentType<SlideMesh>& t) {
  t.Field("radius", &SlideMesh::radius);
  t.Field("arcDegrees", &SlideMesh::arcDegrees);
  t.Field("sides", &SlideMesh::sides);
  t.Field("stepLength", &SlideMesh::stepLength);
  t.Field("doubleSided", &SlideMesh::doubleSided);
  t.Method("Rebuild", &SlideMesh::Rebuild);
}

void SlideMesh::Rebuild() {
  Spline* spline = gameObject().GetComponent<Spline>();
  if (!spline) throw MissingReferenceError("SlideMesh on \"" + gameObject().Path() + "\" needs a Spline on its object");
  const SplineCurve curve = spline->LocalCurve();
  const SlideShape shape = Shape();
  // Copied with doubleSided off so that the collider mesh and triangles_ stay one-sided whatever
  // the setting.
  SlideShape inner = shape;
  inner.doubleSided = false;
  SlideGeometry g = BuildSlideGeometry(curve, inner);
  triangles_ = g.TriangleCount();
  if (MeshCollider* collider = gameObject().GetComponent<MeshCollider>()) collider->SetMesh(g.positions, g.indices);
  if (MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>()) {
    // Must follow the collider's call, since the arrays are moved away just below.
    if (shape.doubleSided) g = BuildSlideGeometry(curve, shape);
    renderer->SetMesh(std::move(g.positions), std::move(g.normals), std::move(g.indices), std::move(g.uvs));
  }
}

}  // namespace engine
