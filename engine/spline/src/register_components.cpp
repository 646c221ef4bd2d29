/*
 * Registers the three spline components under the names scene files use; a name changed here no
 * longer matches scenes saved with the old one.
 */
#include "engine/spline/register_components.h"

#include "engine/scene/component_registry.h"
#include "engine/spline/slide_mesh_component.h"
#include "engine/spline/spline.h"
#include "spline_point_codec.h"
#include "engine/spline/spline_positioner.h"

namespace engine {

void RegisterSplineComponents(ComponentRegistry& registry) {
  registry.Add<Spline>("Spline");
  registry.Add<SplinePositioner>("SplinePositioner");
  registry.Add<SlideMesh>("SlideMesh");
}

}  // namespace engine
