// Registers the spline module's components (Spline, SplinePositioner, SlideMesh) under the names
// scene files use. RegisterExtrasComponents registers the whole extras library's, each from its own
// module (splines here, the ragdoll's in engine/ragdoll).
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterSplineComponents(ComponentRegistry& registry);
void RegisterExtrasComponents(ComponentRegistry& registry);

}  // namespace engine
