#include "ozk_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_utils/dont_destroy_on_load.h"
#include "ozk_utils/on_trigger_event.h"
#include "ozk_utils/destroyer.h"
#include "ozk_utils/instantiator.h"
#include "ozk_utils/renderer_actions.h"
#include "ozk_utils/rigidbody_actions.h"
#include "ozk_utils/transform_actions.h"

void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Utils::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Add<Ozk::Utils::BoolCondition>("BoolCondition");
  registry.Add<Ozk::Utils::OnTriggerEvent>("OnTriggerEvent");
  registry.Add<Ozk::Utils::TransformActions>("TransformActions");
  registry.Add<Ozk::Utils::RigidbodyActions>("RigidbodyActions");
  registry.Add<Ozk::Utils::RendererActions>("RendererActions");
  registry.Add<Ozk::Utils::Instantiator>("Instantiator");
  registry.Add<Ozk::Utils::Destroyer>("Destroyer");
}
