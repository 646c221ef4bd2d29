// Registers the render module's components (MeshRenderer, Camera, Light, ParticleBurst) under the
// names scene files use. RegisterMediaComponents registers the whole media library's: render,
// interface (engine/ui) and audio (engine/audio), each from its own module.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterMediaComponents(ComponentRegistry& registry);

}  // namespace engine
