// The composition root of the component types: every type the game can put in a scene file, the
// engine's modules' and the game's own, each registered by the module that owns it.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
