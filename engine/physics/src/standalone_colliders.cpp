// Colliders that stand alone in Bullet (static pieces, triggers, a trigger riding on a body), and
// the body each collider belongs to.
#include "physics_system_impl.h"

#include "engine/core/game_object.h"

namespace engine {

using namespace physics_internal;

Rigidbody* PhysicsSystem::Impl::FindBody(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->Parent()) {
    for (auto& comp : t->gameObject().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && Registered(rb) && rb->State().system == &sys) return rb;
    }
  }
  return nullptr;
}

void PhysicsSystem::Impl::ResolveCollider(Collider& c) {
  ColliderState& cs = c.State();
  Transform& t = *cs.transform;
  if (cs.seenValid && t.Version() == cs.seenVersion) return;
  // On its body's own object and moved only by the body's own write-back: nothing to recheck.
  if (cs.seenValid && cs.body && cs.body->State().transform == cs.transform && cs.body->State().seenValid &&
      t.Version() == cs.body->State().seenVersion) {
    cs.seenVersion = t.Version();
    return;
  }
  cs.seenVersion = t.Version();
  cs.seenValid = true;
  Rigidbody* rb = FindBody(c);
  if (rb != cs.body) {
    ++listenEpoch;
    if (cs.body) cs.body->State().shapeDirty = true;
    SetBodyOf(c, rb);
    cs.shapeDirty = true;  // a mesh becomes its hull on a body, and back
    if (rb) rb->State().shapeDirty = true;
    cs.standaloneDirty = true;
  }
  if (Abs(t.LossyScale()) != cs.builtScale) {
    cs.shapeDirty = true;
    if (cs.body) cs.body->State().shapeDirty = true;
  }
}

bool PhysicsSystem::Impl::Standalone(Collider& c) { return c.State().body == nullptr || c.IsTrigger(); }

void PhysicsSystem::Impl::RemoveStandalone(Collider& c) {
  ColliderState& cs = c.State();
  if (cs.world && cs.object) cs.world->RemoveObject(*cs.object);
  cs.world = nullptr;
}

void PhysicsSystem::Impl::SyncStandalone(Collider& c) {
  ColliderState& cs = c.State();
  if (!Standalone(c)) {
    RemoveStandalone(c);
    return;
  }
  EnsureShape(c);
  if (!cs.object) {
    cs.object = std::make_unique<btCollisionObject>();
    cs.object->setUserPointer(&cs.handle);
    cs.standaloneDirty = true;
  }
  btCollisionObject& o = *cs.object;
  if (cs.standaloneDirty || !cs.world || cs.layer < 0) {
    PhysicsWorld& w = WorldOf(c.gameObject().scene());
    int layer = c.gameObject().Layer();
    RemoveStandalone(c);
    o.setCollisionShape(cs.shape.get());
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= cs.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    const Collider* self = &c;
    ApplyMaterials(o, &self, 1);
    // Static pieces sleep, so that Bullet never runs the narrow phase between two of them.
    if (cs.body) {
      o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      o.forceActivationState(ISLAND_SLEEPING);
    }
    cs.handle.kind = c.IsTrigger() ? PhysicsHandle::Kind::Trigger : PhysicsHandle::Kind::Static;
    cs.handle.body = cs.body;
    cs.handle.collider = &c;
    cs.handle.isStatic = cs.body == nullptr;
    ForgetHeard(o);
    // A trigger riding on a body never reports the body itself.
    if (cs.ignored) o.setIgnoreCollisionCheck(cs.ignored, false);
    cs.ignored = cs.body ? cs.body->State().body.get() : nullptr;
    if (cs.ignored) o.setIgnoreCollisionCheck(cs.ignored, true);
    cs.lastWorld = ShapePose(c);
    cs.chainStamp = ChainStamp(c.transform());
    o.setWorldTransform(cs.lastWorld);
    o.setInterpolationWorldTransform(cs.lastWorld);
    cs.layer = layer;
    w.AddObject(o, layer, Mask(layer));
    cs.world = &w;
    cs.handle.readdEpoch = tracker.Epoch();
    cs.standaloneDirty = false;
    cs.moving = false;
    return;
  }
  const std::uint64_t stamp = ChainStamp(c.transform());
  if (stamp == cs.chainStamp && !cs.moving) return;
  cs.chainStamp = stamp;
  btTransform pose = ShapePose(c);
  if (!SameTransform(pose, cs.lastWorld)) {
    cs.lastWorld = pose;
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    cs.world->world().updateSingleAabb(&o);
    // A static piece moved by its transform (a gate, a camera's trigger) is awake for the step
    // after the move, as a kinematic object of Bullet's: it meets sleeping bodies too, and a body
    // it pushes wakes up. Back at rest it sleeps again like any static piece.
    if (!cs.body && !cs.moving) {
      cs.moving = true;
      o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      o.forceActivationState(ACTIVE_TAG);
    }
  } else if (cs.moving) {
    cs.moving = false;
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                        btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine
