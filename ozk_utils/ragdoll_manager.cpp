#include "ozk_utils/ragdoll_manager.h"

#include "engine/core/game_object.h"

namespace Ozk::Utils {

void RagdollManager::Start() {
  for (engine::Rigidbody* rb : gameObject().GetComponentsInChildren<engine::Rigidbody>()) _rbs.emplace_back(rb);
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>()) _colliders.emplace_back(c);
  SetActivation(0);
}

void RagdollManager::Activate(float damper) {
  // Entries that are missing or already destroyed are nothing to destroy.
  for (const auto& c : _destroyOnActivation) engine::Destroy(c.Get());
  transform().SetParent(nullptr, true);
  _isActive = true;
  SetActivation(damper);
}

void RagdollManager::Deactivate() {
  _isActive = false;
  SetActivation(0);
}

void RagdollManager::SetActivation(float damper) {
  const bool a = _isActive;
  // The main body and its collider: a missing one ends this part only; the limbs still switch.
  if (engine::Rigidbody* main = _mainRB.Get()) {
    main->SetIsKinematic(a);
    if (engine::Collider* self = _selfCollider.Get()) self->SetEnabled(!a);
  }
  for (const auto& ref : _rbs) {
    engine::Rigidbody* rb = ref.Get();
    if (!rb) continue;
    rb->SetIsKinematic(!a);
    rb->SetInterpolation(a ? engine::RigidbodyInterpolation::Interpolate : engine::RigidbodyInterpolation::None);
    if (a) rb->SetDrag(damper);
  }
  for (const auto& ref : _colliders) {
    engine::Collider* c = ref.Get();
    if (!c || c->IsTrigger()) continue;
    c->SetEnabled(a);
  }
}

}  // namespace Ozk::Utils
