#include "ozk_vantrel/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_vantrel/ragdoll/flipper.h"

void RegisterOzkVantrelComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Vantrel::Ragdoll::Flipper>("Flipper");
}
