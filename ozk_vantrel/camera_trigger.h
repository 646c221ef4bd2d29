// CameraTrigger: stands in a trigger volume ahead of a portal and warns the character's
// traveller that it is about to enter that portal, so that the camera can start its transition
// before the character vanishes. A scene-wired enter event of a trigger relay calls
// ActivateCamTransition with the entering collider; colliders whose object has no
// PortalRagdollTransit are ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Vantrel {

class CameraTrigger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _entryPlane;  // the entry plane of the portal guarded

  static void Describe(engine::ComponentType<CameraTrigger>& t);

  void ActivateCamTransition(engine::Collider& other);
};

}  // namespace Ozk::Vantrel
