#include "ozk_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_utils/dont_destroy_on_load.h"

void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Utils::DontDestroyOnLoad>("DontDestroyOnLoad");
}
