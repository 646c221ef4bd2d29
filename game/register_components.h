// Registers the global-namespace game scripts with the scene files' component registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
