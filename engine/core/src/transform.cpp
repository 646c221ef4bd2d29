/*
 * Keeps a tree of poses in which the local position, rotation and scale are the source and the
 * world pose is a cache. Reading a world value runs Refresh, which recomputes stale ancestors
 * first and then this transform. World setters turn their input into the parent's space and store
 * it as local values, so they read the parent's world pose before writing. SetParent relinks the
 * tree and can carry the world pose over to the new parent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

// Stopping at a stale transform is sound because everything below it is already stale: Refresh
// cleans a parent before its child, so a clean child never sits under a stale parent.
void Transform::Invalidate() {
  if (stale_) return;
  stale_ = true;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::Refresh() const {
  if (!stale_) return;
  if (parent_) {
    parent_->Refresh();
    // The parent's TransformPoint of the local position, its rotation times ours, its scale times
    // ours: each operation as it always was, so a cached pose is bit for bit the recomposed one.
    Vector3 scaled = Vector3::Scale(parent_->worldScale_, localPosition_);
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * scaled;
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

Vector3 Transform::Position() const {
  Refresh();
  return worldPosition_;
}

Quaternion Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
  // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 - 10) / 2 =
  // 2.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(Quaternion q) {
  q = q.Normalized();
  // Refresh multiplies by the parent's rotation on the left, so its inverse goes on the left here
  // to cancel it.
  localRotation_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q;
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  if (parent_) {
    SetPosition(p);
    SetRotation(q);
    return;
  }
  // A root takes both as they come, in one change (the physics writes every moving body this way).
  localPosition_ = p;
  localRotation_ = q.Normalized();
  Touch();
}

void Transform::SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v, Vector3::Up())); }

void Transform::SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), v)); }

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled = Vector3::Scale(LossyScale(), local);
  return Position() + Rotation() * scaled;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 local = Rotation().Inverse() * (world - Position());
  Vector3 s = LossyScale();
  // An axis with zero scale flattens every local coordinate to the same place, so there is nothing
  // to recover; 0 avoids a division by zero.
  auto safe = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
  return {safe(local.x, s.x), safe(local.y, s.y), safe(local.z, s.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
  // In Self space the delta is turned by the rotation but not scaled, so its length stays in world
  // units.
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes; on the left, about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space space) {
  Quaternion r = Quaternion::AngleAxis(angleDegrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - Position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (d.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
  // Read before the links change: afterwards Refresh would compose the local values with the new
  // parent.
  Vector3 p = Position();
  Quaternion r = Rotation();
  Vector3 s = LossyScale();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->TouchTree();
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->TouchTree();
  }
  if (worldPositionStays) {
    // Both setters convert through parent_, so they must run after it points to the new parent.
    // Without worldPositionStays the local values are kept and the world pose follows the new
    // parent.
    SetPosition(p);
    SetRotation(r);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally. Where the parent's scale is
    // 0, the old world scale is kept as the local one.
    auto safe = [](float v, float d) { return d == 0.0f ? v : v / d; };
    localScale_ = {safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)};
  }
  // A child lives in its root's scene: one put under an object of another scene goes there with
  // everything under it, so that a scene's unload takes whole trees and never frees half of one.
  if (parent_ && &parent_->owner_->scene() != &owner_->scene() && !owner_->IsPrototype() &&
      !parent_->owner_->IsPrototype())
    if (Engine* e = Engine::TryCurrent()) e->scenes().MoveToScene(*owner_, parent_->owner_->scene());
  Touch();
  owner_->ParentChanged();
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Walks one level of direct children per name: "Arm/Hand" takes the first child called Arm, then
// looks for Hand under it alone, without going back to a second Arm. An empty path returns this
// transform, and "Arm/" finds the same as "Arm".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
