#include "game/component_catalogue.h"

#include "engine/scene/component_registry.h"
#include "engine/spline/register_components.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  engine::RegisterExtrasComponents(registry);
}
