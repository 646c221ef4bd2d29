#include "ozk_utils/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_utils/cloud_x_mover.h"
#include "ozk_utils/dont_destroy_on_load.h"
#include "ozk_utils/health_ui.h"
#include "ozk_utils/mouse_input.h"
#include "ozk_utils/ragdoll_manager.h"
#include "ozk_utils/stack.h"
#include "ozk_utils/stackee.h"
#include "ozk_utils/touch_stick.h"

void RegisterOzkUtilsComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Utils::DontDestroyOnLoad>("DontDestroyOnLoad");
  registry.Add<Ozk::Utils::RagdollManager>("RagdollManager");
  registry.Add<Ozk::Utils::Stack>("Stack");
  registry.Add<Ozk::Utils::Stackee>("Stackee");
  registry.Add<Ozk::Utils::HealthUI>("HealthUI");
  registry.Add<Ozk::Utils::CloudXMover>("CloudXMover");
  registry.Add<Ozk::Utils::MouseInput>("MouseInput");
  registry.Add<Ozk::Utils::TouchStick>("TouchStick");
}
