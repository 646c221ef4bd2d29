// RagdollManager: switches a character between one body and a ragdoll. Inactive: the main body is
// simulated with its own collider on, and the limb bodies under this component are kinematic with
// their colliders off. Active: the limbs are simulated (interpolated, with a given linear drag) with
// their colliders on, the main body is kinematic with its collider off; activating also detaches
// this object from its parent and destroys a list of components. Limbs are gathered once, at start.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class RagdollManager : public engine::Component {
 public:
  // Scene-wired: destroys the listed components, detaches this object (keeping its world pose)
  // and switches to the ragdoll with linear drag `damper` on every limb. Again on an active
  // ragdoll, it runs every step again with the new drag.
  void Activate(float damper);
  // Scene-wired: back to one body. Neither re-attaches the object nor restores what was destroyed;
  // the limbs keep their drag.
  void Deactivate();

  // At start: gathers every body and collider on this object and its active descendants, then
  // applies the state set in the scene (drag 0 when that is the ragdoll).
  void Start() override;

  bool IsActive() const { return _isActive; }
  const std::vector<engine::Ref<engine::Rigidbody>>& Bodies() const { return _rbs; }
  const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }

  static void Describe(engine::ComponentType<RagdollManager>& t) {
    t.Field("_isActive", &RagdollManager::_isActive);
    t.Field("_selfCollider", &RagdollManager::_selfCollider);
    t.Field("_mainRB", &RagdollManager::_mainRB);
    t.Field("_destroyOnActivation", &RagdollManager::_destroyOnActivation);
    t.Method("Activate", &RagdollManager::Activate);
    t.Method("Deactivate", &RagdollManager::Deactivate);
  }

 private:
  void SetActivation(float damper);

  bool _isActive = false;
  engine::Ref<engine::Collider> _selfCollider;
  engine::Ref<engine::Rigidbody> _mainRB;
  std::vector<engine::Ref<engine::Component>> _destroyOnActivation;
  std::vector<engine::Ref<engine::Rigidbody>> _rbs;
  std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace Ozk::Utils
