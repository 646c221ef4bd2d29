#include "ozk_vantrel/camera_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"

namespace Ozk::Vantrel {

void CameraTrigger::Describe(engine::ComponentType<CameraTrigger>& t) {
  t.Field("_entryPlane", &CameraTrigger::_entryPlane);
  t.Method("ActivateCamTransition", &CameraTrigger::ActivateCamTransition);
}

void CameraTrigger::ActivateCamTransition(engine::Collider& other) {
  // Without an entry plane there is nothing to warn of: stops here (a missing reference).
  if (auto* traveller = other.gameObject().GetComponent<PortalRagdollTransit>()) traveller->BeforeTel(&*_entryPlane);
}

}  // namespace Ozk::Vantrel
