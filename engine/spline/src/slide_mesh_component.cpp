/*
 * Rebuilds the slide's mesh in a single build from the Spline on the same object and shares the
 * result between the MeshCollider and MeshRenderer, where present. The collider gets only the
 * inner surface, cut from the front of the arrays; the renderer gets everything that was built.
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
  // Thrown before anything is changed, so a failed call leaves the previous meshes and triangles_
  // in place.
  if (!spline) throw MissingReferenceError("SlideMesh on \"" + gameObject().Path() + "\" needs a Spline on its object");
  SlideGeometry g = BuildSlideGeometry(spline->LocalCurve(), Shape());
  // The inside comes first; a double-sided build appends an outside of the same size.
  const size_t innerVertices = doubleSided ? g.positions.size() / 2 : g.positions.size();
  // The first half of the indices refers only to the first half of the vertices, so the slice
  // stands on its own. For 384 double-sided indices this is 192, and triangles_ becomes 64.
  const size_t innerIndices = doubleSided ? g.indices.size() / 2 : g.indices.size();
  triangles_ = static_cast<int>(innerIndices / 3);
  if (MeshCollider* collider = gameObject().GetComponent<MeshCollider>())
    collider->SetMesh({g.positions.begin(), g.positions.begin() + static_cast<std::ptrdiff_t>(innerVertices)},
                      {g.indices.begin(), g.indices.begin() + static_cast<std::ptrdiff_t>(innerIndices)});
  // Kept last because it moves away the arrays that the collider's slices are copied from.
  if (MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>())
    renderer->SetMesh(std::move(g.positions), std::move(g.normals), std::move(g.indices), std::move(g.uvs));
}

}  // namespace engine
