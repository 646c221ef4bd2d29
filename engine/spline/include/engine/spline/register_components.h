// Registers the spline module's components (Spline, SplinePositioner, SlideMesh) under the names
// scene files use.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterSplineComponents(ComponentRegistry& registry);

}  // namespace engine
