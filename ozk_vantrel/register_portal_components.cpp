/*
 * Adds three component classes to the registry the caller passes in. They have their own function,
 * so a caller can register them separately from the character's components.
 */
#include "ozk_vantrel/register_portal_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_vantrel/camera_trigger.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"
#include "ozk_vantrel/portal_rb_transit.h"

void RegisterOzkVantrelPortalComponents(engine::ComponentRegistry& registry) {
  using namespace Ozk::Vantrel;
  registry.Add<PortalRagdollTransit>("PortalRagdollTransit");
  registry.Add<PortalRBTransit>("PortalRBTransit");
  registry.Add<CameraTrigger>("CameraTrigger");
}
