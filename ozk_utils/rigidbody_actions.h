// RigidbodyActions: sets the holder's rigid body moving, for scene-wired events. SetVel reads vel
// in the holder's axes at the moment of the call and keeps the world velocity it computed in vel,
// so a later call on a turned holder converts the stored value again (as the game always had it).
//
// Hooks: Awake (takes the holder's rigid body).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class RigidbodyActions : public engine::Component {
 public:
  static void Describe(engine::ComponentType<RigidbodyActions>& t) {
    t.Field("vel", &RigidbodyActions::vel);
    t.Field("avel", &RigidbodyActions::avel);
    t.Field("_rb", &RigidbodyActions::_rb);
    t.Method("SetVel", &RigidbodyActions::SetVel);
    t.Method("SetAV", &RigidbodyActions::SetAV);
  }

  void Awake() override { _rb.Reset(gameObject().GetComponent<engine::Rigidbody>()); }
  void SetVel() {
    const engine::Transform& t = transform();
    vel = t.Right() * vel.x + t.Up() * vel.y + t.Forward() * vel.z;
    _rb->SetVelocity(vel);
  }
  // World axes, radians per second as the body has them.
  void SetAV() { _rb->SetAngularVelocity(avel); }

  engine::Vector3 vel{};
  engine::Vector3 avel{};
  engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace Ozk::Utils
