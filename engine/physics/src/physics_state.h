// The Bullet side of the physics components: what each Rigidbody, Collider and ConfigurableJoint
// holds in the simulation. Internal to engine/physics (it includes Bullet); game code never sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "body_storage.h"
#include "contact_listeners.h"

namespace engine {

class Collider;
class ConfigurableJoint;
class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;
class Transform;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Stored in every Bullet collision object's user pointer: who it stands for.
struct BodyState;
struct PhysicsHandle {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  Rigidbody* body = nullptr;        // the body itself, or the body a trigger follows
  BodyState* state = nullptr;       // a body's own handle: the state it sits in
  Collider* collider = nullptr;     // the one collider of a standalone object or of a single-shape body
  std::vector<Collider*>* children = nullptr;  // compound child index -> collider (bodies)
  bool isStatic = false;            // no body at all
  std::int64_t readdEpoch = -10;    // contact epoch at the last removal and re-add
};

// The collider a contact point or a ray hit names: the handle's one collider, or a compound's
// child at childIndex. Null for an index out of range, and for an object that is not ours.
inline Collider* ColliderOf(const PhysicsHandle& h, int childIndex) {
  if (h.collider) return h.collider;
  if (h.children && childIndex >= 0 && childIndex < static_cast<int>(h.children->size()))
    return (*h.children)[static_cast<size_t>(childIndex)];
  return nullptr;
}
inline Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
  return h ? ColliderOf(*h, childIndex) : nullptr;
}

// Who hears a Bullet object's one collider is cached on the object itself, which Bullet's step has
// just touched: user index 2 holds these bits and, above them, the contact tracker's slot for the
// object; user index 3 the tracker's stamp they were found at (-1, Bullet's initial value, or any
// other stamp: to be found again).
enum HeardBits : int {
  kHeardContact = 1,
  kHeardTrigger = 2,
  kIsTrigger = 4,     // the object is a trigger
  kManyPieces = 8,    // a compound: each point names its pieces, the cache does not apply
  kInfoShift = 4,     // above the bits: the contact tracker's slot for the object (one collider only)
};
inline void ForgetHeard(btCollisionObject& o) { o.setUserIndex3(-1); }

// A kinematic body is moved by its transform and never sleeps; a dynamic one is woken as it
// turns dynamic again.
inline void SetKinematicFlags(btRigidBody& b, bool kinematic) {
  if (kinematic) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(ACTIVE_TAG);
  }
}

// What every step's sync and write-back read of a body sits in its first cache line (the world's
// listing of the bodies it moved finds the state by the body's place, not through the handle): a
// body nobody touched costs the sync that line, its transform's version and its velocity, and the
// write-back that line, Bullet's pose and its transform. The rest is read when something changes.
struct alignas(64) BodyState {
  PhysicsWorld* world = nullptr;     // where it is added, or nullptr
  BodyPtr body;                      // no motion state: the world lists the bodies it moved (physics_world.h)
  Transform* transform = nullptr;    // the body's object's, from the moment it is registered
  std::uint32_t seenVersion = 0;     // transform version after our own last write
  int layer = -1;
  bool seenValid = false;
  bool shapeDirty = true;
  // The last full sync found nothing a step must do but look for a move by hand and apply the
  // drag: dynamic, no compound to follow. Cleared by what may change that (SetIsKinematic, a
  // rebuild); the other conditions are read beside it every step.
  bool quiet = false;
  bool comAtOrigin = true;  // com is (0, 0, 0): comOffset is the identity
  float drag = 0, angularDrag = 0;  // the component's, kept here by its setters and every full sync
  bool interpolated = false;        // in the list of interpolated bodies (interpolatedSlot)
  btVector3 preStepVelocity{0, 0, 0};
  PhysicsHandle handle;
  size_t interpolatedSlot = static_cast<size_t>(-1);  // in its list of interpolated bodies
  int depth = 0;
  std::unique_ptr<btCompoundShape> compound;
  bool havePoses = false;
  btTransform comInverse = btTransform::getIdentity();  // comOffset.inverse(), for the write-back
  btTransform comOffset = btTransform::getIdentity();   // object frame -> body (centre of mass) frame
  Vector3 com{};                                        // centre of mass, object-local
  bool autoCom = true;
  Rigidbody* owner = nullptr;
  PhysicsSystem* system = nullptr;
  btEmptyShape empty;  // the shape until colliders are known
  btCollisionShape* shape = nullptr;
  std::vector<Collider*> children;  // compound child index -> collider
  // Interpolation: object poses after the previous and the latest step.
  Vector3 prevPos{}, curPos{};
  Quaternion prevRot{}, curRot{};
  std::int64_t writtenStep = -1;     // the step whose pose curPos holds
  size_t bodySlot = static_cast<size_t>(-1);          // in the service's list of bodies
  std::vector<Collider*> attached;   // colliders whose ColliderState::body is this body
  // Joints built on this body (either end), in the order of the service's list of joints, so that
  // taking the body out or suspending it reads only its own.
  std::vector<ConfigurableJoint*> joints;
};

// As for bodies, what every step's sync reads comes first.
struct ColliderState {
  Collider* owner = nullptr;
  PhysicsSystem* system = nullptr;
  Rigidbody* body = nullptr;         // the body it belongs to, resolved at the last sync
  PhysicsWorld* world = nullptr;
  // Static and trigger colliders stand alone as objects of their own.
  std::unique_ptr<btCollisionObject> object;
  Transform* transform = nullptr;  // its object's, from the moment it is registered
  std::uint32_t seenVersion = 0;
  bool seenValid = false;
  bool shapeDirty = true;
  bool standaloneDirty = true;
  bool registered = false;
  bool moving = false;  // a static piece moved at the last sync: awake as a kinematic object
  int layer = -1;
  std::uint64_t chainStamp = 0;  // of the transforms from it to its root at the last pose (ChainStamp)
  std::unique_ptr<btCollisionShape> shape;
  PhysicsHandle handle;
  const btCollisionObject* ignored = nullptr;  // the body a trigger rides on
  Vector3 builtScale{1, 1, 1};
  btTransform localToBody = btTransform::getIdentity();  // in the body's centre-of-mass frame
  btTransform lastWorld = btTransform::getIdentity();
  ContactListeners listeners;        // who hears its contacts (contact_listeners.h)
  size_t slot = static_cast<size_t>(-1);          // in the service's list of colliders
  size_t attachedSlot = static_cast<size_t>(-1);  // in its body's BodyState::attached
};

struct JointState {
  ConfigurableJoint* owner = nullptr;
  PhysicsSystem* system = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  PhysicsWorld* world = nullptr;
  Rigidbody* own = nullptr;          // the joint's own body (Bullet's body B)
  Rigidbody* connected = nullptr;    // Bullet's body A; nullptr: the world
  bool dirty = true;                 // rebuild at the next step
  bool limitsDirty = true;
  std::uint64_t order = 0;  // grows with each joint the service takes: its list's order
};

// Sets a Bullet object's friction and bounciness from its colliders (physics_material.cpp).
void ApplyMaterials(btCollisionObject& object, const Collider* const* colliders, size_t count);

}  // namespace engine
