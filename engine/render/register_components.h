// Registers the media module's components (rendering, interface, sound, particles) under the
// names scene files use.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterMediaComponents(ComponentRegistry& registry);

}  // namespace engine
