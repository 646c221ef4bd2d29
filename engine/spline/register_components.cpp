#include "engine/spline/register_components.h"

#include "engine/scene/component_registry.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_positioner.h"

namespace engine {

void RegisterExtrasComponents(ComponentRegistry& registry) {
  registry.Add<Spline>("Spline");
  registry.Add<SplinePositioner>("SplinePositioner");
}

}  // namespace engine
