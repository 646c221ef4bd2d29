// PortalRagdollTransit: the character as a portal traveller. A teleport moves the character's
// root (its own object) to the exit side, carries the root's velocity through with the root's
// axes, turns the flipping body by the pair's mapping, stands the root upright facing away from
// the exit plane, moves the ragdoll puppet along with its mode kept, and tells the camera before
// (BeforeTel, from a CameraTrigger) and after (AfterTeleport). After an executed teleport every
// further call is ignored for 1 s of real time.
#pragma once

#include "engine/core/component.h"
#include "engine/events/code_event.h"
#include "engine/portal/portal_traveller.h"
#include "engine/ragdoll/puppet.h"
#include "ozk_vantrel/pm_flipper.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Ozk::Vantrel {

class PMFlipper;

class PortalRagdollTransit : public engine::Component, public engine::PortalTraveller {
 public:
  static constexpr float kLockout = 1.0f;  // real seconds

  // Raised by BeforeTel with the entry plane (once per passage).
  engine::CodeEvent<engine::GameObject*> BeforeTeleport;
  // Raised at the end of an executed Teleport with the exit plane.
  engine::CodeEvent<engine::GameObject*> AfterTeleport;
  engine::Ref<engine::Rigidbody> rb;
  bool _wentIn = true;
  bool canTeleport = true;
  engine::Ref<PMFlipper> _flipper;  // the character controller; not read here
  engine::Ref<engine::GameObject> _camTarget;
  engine::Ref<engine::GameObject> _bodyT;
  engine::Ref<engine::GameObject> _pelvisT;
  engine::Ref<engine::Puppet> _puppet;

  static void Describe(engine::ComponentType<PortalRagdollTransit>& t) {
    t.Field("_flipper", &PortalRagdollTransit::_flipper);
    t.Field("_camTarget", &PortalRagdollTransit::_camTarget);
    t.Field("_bodyT", &PortalRagdollTransit::_bodyT);
    t.Field("_pelvisT", &PortalRagdollTransit::_pelvisT);
    t.Field("_puppet", &PortalRagdollTransit::_puppet);
    t.Method("BeforeTel", &PortalRagdollTransit::BeforeTel);
  }

  // At creation: finds the rigid body on its own object.
  void Awake() override;

  // From CameraTrigger: the character is about to enter the portal whose entry plane is entry.
  void BeforeTel(engine::GameObject* entry);
  // Inside the portal's physics step.
  void Teleport(engine::Vector3 position, engine::Quaternion rotation, engine::GameObject& entry,
                engine::GameObject& exit) override;
  bool UseThreshold() const override { return true; }
  engine::Vector3 Position() const override;

 private:
  void ToRelativeCoord(engine::Vector3 input, float& mag, engine::Vector3& coord) const;
};

}  // namespace Ozk::Vantrel
