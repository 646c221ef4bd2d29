#include "ozk_vantrel/portal_rb_transit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Ozk::Vantrel {

void PortalRBTransit::Awake() { rb.Reset(gameObject().GetComponent<engine::Rigidbody>()); }

engine::Vector3 PortalRBTransit::Position() const { return transform().Position(); }

void PortalRBTransit::Teleport(engine::Vector3 position, engine::Quaternion rotation, engine::GameObject& entry,
                               engine::GameObject&) {
  BeforeTeleport.Invoke(&entry);
  engine::Transform& t = transform();
  const engine::Vector3 u0 = t.Up();
  // The body goes at once, in the simulation too: this runs between physics steps.
  rb->Teleport(position, rotation, true);
  const engine::Vector3 u1 = t.Up();
  rb->SetVelocity(engine::Quaternion::FromToRotation(u0, u1) * rb->Velocity());
}

}  // namespace Ozk::Vantrel
