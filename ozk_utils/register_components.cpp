#include "ozk_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_utils/dont_destroy_on_load.h"
#include "ozk_utils/on_trigger_event.h"

void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Utils::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Add<Ozk::Utils::BoolCondition>("BoolCondition");
  registry.Add<Ozk::Utils::OnTriggerEvent>("OnTriggerEvent");
}
