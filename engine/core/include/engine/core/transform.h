// Transform: a scene object's pose, its parent and its children. Local values are stored; world
// values are derived through the parent chain (lossy scale is the componentwise product, as usual)
// and cached: a change of local values or parent marks the transform and everything under it
// stale, and the next read recomposes from the nearest fresh ancestor down, so reading a
// transform that has not moved costs nothing however deep it sits.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  // Sets the world rotation to the look rotation along v with world up.
  void SetForward(Vector3 v);
  void SetUp(Vector3 v);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

  void Translate(Vector3 delta, Space space = Space::Self);
  // Rotates by Euler angles in degrees (z, x, then y) about the world's or the object's own axes.
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float angleDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local values are.
  // nullptr makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void DetachFromParent() { SetParent(nullptr, true); }
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Grows every time this transform's local values or parent change (not when an ancestor moves).
  std::uint32_t Version() const { return version_; }
  // Grows every time what a walk of the objects under this one finds may change: a child comes or
  // goes anywhere below, an object here or below gains or loses a component, or is switched on or
  // off. Poses do not count. Lets a list gathered from the hierarchy be kept until this moves.
  std::uint64_t TreeVersion() const { return treeVersion_; }

 private:
  friend class GameObject;
  friend class Scene;
  // Every change of local values or parent goes through here.
  void Touch() {
    ++version_;
    Invalidate();
  }
  // Marks this subtree's world poses stale. A stale transform's descendants are all stale (a
  // read refreshes the ancestors first), so the walk stops at one that already is.
  void Invalidate();
  // Recomposes the world pose from the parent's if stale.
  void Refresh() const;
  // This transform's tree version and every ancestor's grow.
  void TouchTree() {
    for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  std::uint32_t version_ = 0;
  std::uint64_t treeVersion_ = 0;
  mutable bool stale_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
