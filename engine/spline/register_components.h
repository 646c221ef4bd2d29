// Registration of the extras module's components (splines, slide meshes, the ragdoll) with the
// component registry, so that scene files can name them.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterExtrasComponents(ComponentRegistry& registry);

}  // namespace engine
