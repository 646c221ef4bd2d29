// PhysicsSystem::Impl: the state behind the physics service, shared by the files that each handle
// one concept of it: the worlds and the step (physics_system.cpp), bodies and their shapes
// (body_sync.cpp), colliders standing alone and triggers (standalone_colliders.cpp), joints and their
// drives (joint_sync.cpp), the pose write-back and interpolation (pose_write_back.cpp), and the
// queries (physics_queries.cpp). Internal to engine/physics.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "contact_tracker.h"
#include "physics_state.h"
#include "engine/physics/physics_system.h"
#include "physics_world.h"
#include "engine/physics/rigidbody.h"
#include "slot_list.h"

namespace engine {

class Scene;

namespace physics_internal {

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline btTransform ObjectPose(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// World pose of a collider's shape: the object's pose moved by the scaled centre.
inline btTransform ShapePose(const Collider& c) {
  const Transform& t = c.transform();
  Quaternion r = t.Rotation();
  Vector3 p = t.Position() + r * Vector3::Scale(c.Center(), t.LossyScale());
  return ToBt(p, r);
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

inline bool NearIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1) < 1e-7f;
}

// Changes whenever the transform or one of its ancestors moves or is re-parented: a moved piece is
// found without working out its world pose.
inline std::uint64_t ChainStamp(const Transform& t) {
  std::uint64_t h = 1469598103934665603ull;
  for (const Transform* p = &t; p; p = p->Parent()) {
    h = (h ^ p->Version()) * 1099511628211ull;
    h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
  }
  return h;
}

inline int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

inline bool Registered(const Rigidbody* rb) { return rb && rb->IsActiveAndEnabled() && !rb->IsDestroying(); }

}  // namespace physics_internal

struct PhysicsSystem::Impl {
  PhysicsSystem& sys;
  std::vector<std::pair<Scene*, std::unique_ptr<PhysicsWorld>>> worlds;
  // Registered bodies and colliders, in the order they came (slot_list.h: removal in O(1)). The
  // bodies are listed by their state, which the sync reads, rather than by the component.
  SlotList<BodyState> bodies{[](BodyState& st) -> size_t& { return st.bodySlot; }};
  // A collider is marked (kFollower) while it rides on its body's own object, is no trigger and
  // stands in no world of its own: the steps pass over it, and its body looks at it when the
  // body's transform is moved by hand (SyncBody), the only way the collider's findings change.
  // Any change of its body or its kind takes the mark away (SetBodyOf, ColliderShapeChanged).
  SlotList<Collider> colliders{[](Collider& c) -> size_t& { return c.State().slot; }};
  static constexpr std::uint8_t kFollower = 1;
  bool Follows(Collider& c);
  std::vector<ConfigurableJoint*> joints;
  // Bodies Bullet moved in the last step that wait for the write-back by depth (bodies nested
  // under bodies; otherwise each is written as Bullet lists it: BodyMoved).
  std::vector<BodyState*> moved;
  // Bodies drawn between their last two poses; ListInterpolated keeps BodyState::interpolated.
  SlotList<Rigidbody> interpolated{[](Rigidbody& rb) -> size_t& { return rb.State().interpolatedSlot; }};
  void ListInterpolated(Rigidbody& rb, bool on);
  bool queryDirty = true;
  ContactTracker tracker;
  // Grows when listeners may have come: objects made (seen through the engine's id counter), bodies
  // registered or gone, colliders moved to another body.
  std::int64_t listenEpoch = 0;
  std::int64_t idsSeen = -1;

  explicit Impl(PhysicsSystem& s) : sys(s) {}

  // ---- worlds ----
  PhysicsWorld& WorldOf(Scene& scene);
  void DropWorld(Scene& scene);

  std::uint32_t Mask(int layer) const;

  // ---- bodies ----
  // Takes the body out of its world. Its joints leave with it but keep their frames, so that the
  // next step puts them back with the rest pose they were made with; with dropJoints (the body
  // itself is going) they end.
  void RemoveBodyFromWorld(Rigidbody& rb, bool dropJoints);

  // Joints on a body taken out of the world for a moment (a rebuild or a kinematic switch): they
  // leave with it and come back with their rest pose, their frames following a moved centre of mass.
  struct Suspended {
    ConfigurableJoint* joint;
    btTransform oldCom;
  };
  // Suspended joints wait on a stack (a rebuild may run inside a kinematic switch): SuspendJoints
  // pushes the body's and returns where they start, ResumeJoints takes them off from there.
  std::vector<Suspended> suspended;
  size_t SuspendJoints(Rigidbody& rb);
  void ResumeJoints(Rigidbody& rb, size_t from);
  void AddBodyToWorld(Rigidbody& rb, PhysicsWorld& w);

  void ApplyGravityFlag(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);

  void ApplyConstraintFactors(Rigidbody& rb);
  void ApplyKinematicFlags(Rigidbody& rb);

  // The body's non-trigger colliders, by instance id so that child indices do not depend on the
  // order in which things were enabled.
  static constexpr size_t kPlainTreeChildren = 64;  // a compound of more builds its AABB tree shallow
  void GatherChildren(Rigidbody& rb, std::vector<Collider*>& out);

  // Pose of a collider's shape relative to the body object's pose (rotation and position only);
  // toBody is the inverse of the body object's pose.
  static btTransform RelativeToBody(const Collider& c, const btTransform& toBody) {
    return toBody * physics_internal::ShapePose(c);
  }
  void EnsureShape(Collider& c);

  void RebuildBody(Rigidbody& rb);
  std::vector<btTransform> childPoses;  // kept storage for a rebuild's children, relative to the body

  // Compound children follow their objects (a heel under a turning body).
  void FollowChildren(Rigidbody& rb);
  void SyncBody(Rigidbody& rb, double dt);
  // The body's drag and angular drag for one step of dt, while it is awake.
  static void ApplyDrag(BodyState& st, double dt);

  // Poses of the bodies Bullet moved, to their transforms, parents before children (a body on a
  // child object of another is written after it, so that it ends where the simulation has it).
  // With no body under another, each body is written as the world lists it in its step (the
  // world's BodyMoves); otherwise they wait in moved and WriteBack writes them by depth.
  struct Writer final : PhysicsWorld::BodyMoves {
    Impl& impl;
    explicit Writer(Impl& i) : impl(i) {}
    void BodyMoved(BodyState& st) override;
  } writer{*this};
  void WriteBack();
  void WriteOne(BodyState& st);
  std::vector<BodyState*> writeOrder;  // kept storage for the write-back's order by depth
  // Registered bodies on a child object of another (depth > 0): while there are none, the
  // write-back's order is Bullet's and it needs no look at the depths.
  size_t nestedBodies = 0;
  std::vector<size_t> depthStarts;

  // ---- colliders ----
  template <class F>
  static void ForEachCollider(Transform& t, F&& f) {
    for (auto& comp : t.gameObject().Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->State().registered) f(*c);
    for (Transform* child : t.Children()) ForEachCollider(*child, f);
  }
  Rigidbody* FindBody(Collider& c);
  // The body a collider belongs to; the body lists its colliders, so that leaving touches only them.
  void SetBodyOf(Collider& c, Rigidbody* body);
  // A scene going away takes its world with it: before the first of its objects leaves Bullet,
  // the world's pairs are let go all at once, so that no removal sweeps them (each would).
  static void PrepareRemoval(PhysicsWorld* w);

  void ResolveCollider(Collider& c);
  bool Standalone(Collider& c);

  void RemoveStandalone(Collider& c);
  void SyncStandalone(Collider& c);

  // ---- joints ----
  // Out of its world for now, frames kept (SyncJoint puts it back).
  void DetachJoint(ConfigurableJoint& j);
  void DropJoint(ConfigurableJoint& j);
  // A built joint is listed on both of its bodies (BodyState::joints) until it is dropped.
  static void ListOnBodies(ConfigurableJoint& j);
  static void UnlistFromBodies(ConfigurableJoint& j);
  std::uint64_t jointsTaken = 0;

  static float Range(ConfigurableJointMotion m, float range);
  void ApplyLimits(ConfigurableJoint& j);

  RotateOrder ChooseOrder(ConfigurableJoint& j);
  btTransform JointFrame(ConfigurableJoint& j);

  void SyncJoint(ConfigurableJoint& j, double dt);
  static float EffectiveInertia(const btRigidBody* a, const btRigidBody* b, const btVector3& axis);

  void ApplyDrives(ConfigurableJoint& j, float dt);

  // ---- step ----
  void Sync(double dt);

  void PrepareQueries();
};

}  // namespace engine
