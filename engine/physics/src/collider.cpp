#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "physics_state.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->owner = this; }

Collider::~Collider() {
  if (state_->system) state_->system->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsSystem::Current().AddCollider(*this); }

void Collider::OnDisable() {
  if (state_->system) state_->system->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Resolved at the last step, unless the hierarchy changed since.
  if (state_->registered && state_->seenValid && transform().Version() == state_->seenVersion) return state_->body;
  // Riding on its body's own object, which nobody moved since the body's last step.
  if (state_->registered && state_->seenValid && state_->body) {
    const BodyState& bs = state_->body->State();
    if (bs.transform == &transform() && bs.seenValid && transform().Version() == bs.seenVersion) return state_->body;
  }
  for (const Transform* t = &transform(); t; t = t->Parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::SetFriction(float friction) {
  if (friction == friction_) return;
  friction_ = friction;
  ShapeChanged();
}

float Collider::EffectiveFriction() const {
  if (friction_ >= 0) return friction_;
  // The values colliders had before they had a material: Bullet's bodies and static objects.
  return state_->body ? 0.6f : 0.5f;
}

void Collider::ShapeChanged() {
  state_->shapeDirty = true;
  state_->standaloneDirty = true;
  state_->seenValid = false;
  if (state_->body) state_->body->State().shapeDirty = true;
  if (state_->system) state_->system->ColliderShapeChanged(*this);
}

}  // namespace engine
