// PortalRBTransit: a loose rigid body that passes through portals. It takes every pose the portal
// hands it (no lockout) and turns its velocity by the change of its up axis, so that between two
// upright portals it keeps its world velocity.
#pragma once

#include "engine/core/component.h"
#include "engine/events/code_event.h"
#include "engine/portal/portal_traveller.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Rigidbody;
}

namespace Ozk::Vantrel {

class PortalRBTransit : public engine::Component, public engine::PortalTraveller {
 public:
  // Raised at the start of every Teleport with the entry plane.
  engine::CodeEvent<engine::GameObject*> BeforeTeleport;
  engine::Ref<engine::Rigidbody> rb;

  static void Describe(engine::ComponentType<PortalRBTransit>&) {}

  // At creation: finds the rigid body on its own object.
  void Awake() override;

  // Inside the portal's physics step.
  void Teleport(engine::Vector3 position, engine::Quaternion rotation, engine::GameObject& entry,
                engine::GameObject& exit) override;
  bool UseThreshold() const override { return true; }
  engine::Vector3 Position() const override;
};

}  // namespace Ozk::Vantrel
