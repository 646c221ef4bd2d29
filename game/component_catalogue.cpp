#include "game/component_catalogue.h"

#include "engine/scene/component_registry.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}
