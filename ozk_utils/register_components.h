// Registers the Ozk.Utils components with the scene files' component registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry);
