/*
 * Binds names to the component types of this library in the registry that the caller passes in. It
 * keeps no state of its own.
 */
#include "ozk_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_utils/cloud_x_mover.h"
#include "ozk_utils/destroyer.h"
#include "ozk_utils/dont_destroy_on_load.h"
#include "ozk_utils/health_ui.h"
#include "ozk_utils/instantiator.h"
#include "ozk_utils/mouse_input.h"
#include "ozk_utils/on_trigger_event.h"
#include "ozk_utils/ragdoll_manager.h"
#include "ozk_utils/renderer_actions.h"
#include "ozk_utils/rigidbody_actions.h"
#include "ozk_utils/stack.h"
#include "ozk_utils/stackee.h"
#include "ozk_utils/touch_stick.h"
#include "ozk_utils/transform_actions.h"

// The names are plain strings with no tie to the C++ identifiers, so renaming a class leaves its
// registered name as it was. A further component needs both its include above and an Add here.
// Health has no entry because it is a plain value held as a field, not a component.
void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Utils::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Add<Ozk::Utils::BoolCondition>("BoolCondition");
  registry.Add<Ozk::Utils::OnTriggerEvent>("OnTriggerEvent");
  registry.Add<Ozk::Utils::TransformActions>("TransformActions");
  registry.Add<Ozk::Utils::RigidbodyActions>("RigidbodyActions");
  registry.Add<Ozk::Utils::RendererActions>("RendererActions");
  registry.Add<Ozk::Utils::Instantiator>("Instantiator");
  registry.Add<Ozk::Utils::Destroyer>("Destroyer");
  registry.Add<Ozk::Utils::RagdollManager>("RagdollManager");
  registry.Add<Ozk::Utils::Stack>("Stack");
  registry.Add<Ozk::Utils::Stackee>("Stackee");
  registry.Add<Ozk::Utils::HealthUI>("HealthUI");
  registry.Add<Ozk::Utils::CloudXMover>("CloudXMover");
  registry.Add<Ozk::Utils::MouseInput>("MouseInput");
  registry.Add<Ozk::Utils::TouchStick>("TouchStick");
}
