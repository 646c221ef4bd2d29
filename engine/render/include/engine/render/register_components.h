// Registers the render module's components (MeshRenderer, Camera, Light, ParticleBurst,
// DrawInterpolation) under the names scene files use.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
