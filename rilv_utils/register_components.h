// Registers the Rilv.Utils components with the scene files' component registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterRilvUtilsComponents(engine::ComponentRegistry& registry);
