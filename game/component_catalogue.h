// Every component type the game can put in a scene file: the engine's modules and the game's own.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
