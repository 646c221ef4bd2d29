// Bodies in Bullet: their shapes and compounds, mass and gravity, kinematic flags, and what each
// step brings over from the scene (moves by hand, drag, compound pieces that moved).
#include "physics_system_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "balanced_compound.h"

namespace engine {

using namespace physics_internal;

void PhysicsSystem::Impl::RemoveBodyFromWorld(Rigidbody& rb, bool dropJoints) {
  BodyState& st = rb.State();
  // Also out of a world, a detached joint may still hold the body. Both go in the order of the
  // service's list (Bullet's own list of constraints depends on the order of removals).
  if (dropJoints) {
    while (!st.joints.empty()) DropJoint(*st.joints.front());
  } else {
    for (ConfigurableJoint* j : st.joints) DetachJoint(*j);
  }
  if (!st.world) return;
  st.world->RemoveBody(*st.body);
  st.world = nullptr;
}

void PhysicsSystem::Impl::AddBodyToWorld(Rigidbody& rb, PhysicsWorld& w) {
  BodyState& st = rb.State();
  st.layer = rb.gameObject().Layer();
  w.AddBody(*st.body, st, st.layer, Mask(st.layer));
  st.world = &w;
  st.handle.readdEpoch = tracker.Epoch();
  ApplyGravityFlag(rb);
}

void PhysicsSystem::Impl::ApplyGravityFlag(Rigidbody& rb) {
  btRigidBody& b = *rb.State().body;
  if (rb.useGravity_ && !rb.isKinematic_) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(sys.gravity_));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsSystem::Impl::ApplyMass(Rigidbody& rb) {
  BodyState& st = rb.State();
  btRigidBody& b = *st.body;
  if (rb.isKinematic_) {
    b.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (st.children.empty()) {
      inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
    } else {
      st.shape->calculateLocalInertia(rb.mass_, inertia);
    }
    b.setMassProps(rb.mass_, inertia);
  }
  b.updateInertiaTensor();
  ApplyConstraintFactors(rb);
}

void PhysicsSystem::Impl::ApplyConstraintFactors(Rigidbody& rb) {
  btRigidBody& b = *rb.State().body;
  auto c = rb.constraints_;
  b.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                              HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                              HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                               HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                               HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  // Bullet's factors scale what is added, not what the body already has.
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

void PhysicsSystem::Impl::ApplyKinematicFlags(Rigidbody& rb) {
  btRigidBody& b = *rb.State().body;
  SetKinematicFlags(b, rb.isKinematic_);
  if (!rb.isKinematic_) b.setDeactivationTime(0);
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsSystem::Impl::GatherChildren(Rigidbody& rb, std::vector<Collider*>& out) {
  out.clear();
  // The body keeps the list of its colliders: reading it costs what the body holds, not what lies
  // under its object (a heel stack is a few objects a piece).
  for (Collider* c : rb.State().attached)
    if (c->State().registered && !c->IsTrigger()) out.push_back(c);
  const auto byId = [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); };
  // Pieces come in the order they were made, which is mostly the order of their ids.
  if (!std::is_sorted(out.begin(), out.end(), byId)) std::sort(out.begin(), out.end(), byId);
}

void PhysicsSystem::Impl::EnsureShape(Collider& c) {
  ColliderState& cs = c.State();
  Vector3 scale = Abs(c.transform().LossyScale());
  if (cs.shape && !cs.shapeDirty && scale == cs.builtScale) return;
  cs.builtScale = scale;
  cs.shape = c.MakeShape(scale, cs.body != nullptr);
  cs.shapeDirty = false;
  cs.standaloneDirty = true;
  if (cs.body) cs.body->State().shapeDirty = true;
}

void PhysicsSystem::Impl::RebuildBody(Rigidbody& rb) {
  BodyState& st = rb.State();
  st.quiet = false;  // it may be a compound now
  PhysicsWorld* w = st.world;
  const size_t suspendedFrom = SuspendJoints(rb);
  if (w) {
    w->RemoveBody(*st.body);
    st.world = nullptr;
  }
  GatherChildren(rb, st.children);
  const btTransform toBody = ObjectPose(rb.transform()).inverse();
  std::vector<btTransform>& rel = childPoses;
  rel.clear();
  for (Collider* c : st.children) rel.push_back(RelativeToBody(*c, toBody));
  // Centre of mass: as set, or the volume-weighted mean of the shapes' centres.
  if (st.autoCom) {
    Vector3 sum{};
    float total = 0;
    for (size_t i = 0; i < st.children.size(); ++i) {
      const Collider* c = st.children[i];
      float v = std::max(c->Volume(Abs(c->transform().LossyScale())), 1e-9f);
      sum += FromBt(rel[i].getOrigin()) * v;
      total += v;
    }
    st.com = total > 0 ? sum / total : Vector3{};
  }
  st.comOffset = btTransform(btQuaternion::getIdentity(), ToBt(st.com));
  st.comInverse = st.comOffset.inverse();
  st.comAtOrigin = st.com.x == 0 && st.com.y == 0 && st.com.z == 0;
  btTransform comInv = st.comInverse;
  st.compound.reset();
  if (st.children.empty()) {
    st.shape = &st.empty;
    st.handle.collider = nullptr;
  } else {
    for (Collider* c : st.children) EnsureShape(*c);
    btTransform first = comInv * rel[0];
    if (st.children.size() == 1 && NearIdentity(first)) {
      st.shape = st.children[0]->State().shape.get();
      st.handle.collider = st.children[0];
      st.children[0]->State().localToBody = btTransform::getIdentity();
    } else {
      // Bullet's own tree over a compound's children degenerates into a chain for a column of
      // stacked pieces (balanced_compound.h). Past kPlainTreeChildren the tree is built shallow;
      // smaller compounds keep Bullet's, and with it the order their contacts come in.
      const int count = static_cast<int>(st.children.size());
      BalancedCompound* balanced = nullptr;
      if (st.children.size() > kPlainTreeChildren) {
        auto made = std::make_unique<BalancedCompound>(count);
        balanced = made.get();
        st.compound = std::move(made);
      } else {
        st.compound = std::make_unique<btCompoundShape>(true, count);
      }
      for (size_t i = 0; i < st.children.size(); ++i) {
        Collider* c = st.children[i];
        btTransform local = comInv * rel[i];
        c->State().localToBody = local;
        st.compound->addChildShape(local, c->State().shape.get());
      }
      if (balanced) balanced->BuildTree();
      st.shape = st.compound.get();
      st.handle.collider = nullptr;
    }
  }
  st.handle.children = st.compound ? &st.children : nullptr;
  ForgetHeard(*st.body);
  st.body->setCollisionShape(st.shape);
  ApplyMaterials(*st.body, st.children.data(), st.children.size());
  ApplyMass(rb);
  // Keep the object where it is: the body frame moved with the centre of mass.
  btTransform pose = ObjectPose(rb.transform()) * st.comOffset;
  st.body->setWorldTransform(pose);
  st.body->setInterpolationWorldTransform(pose);
  st.shapeDirty = false;
  if (w) AddBodyToWorld(rb, *w);
  ResumeJoints(rb, suspendedFrom);
}

void PhysicsSystem::Impl::FollowChildren(Rigidbody& rb) {
  BodyState& st = rb.State();
  if (!st.compound) return;
  btTransform comInv = st.comOffset.inverse();
  const btTransform toBody = ObjectPose(rb.transform()).inverse();
  bool changed = false;
  for (int i = 0; i < static_cast<int>(st.children.size()); ++i) {
    Collider* c = st.children[static_cast<size_t>(i)];
    if (&c->gameObject() == &rb.gameObject() && c->State().localToBody == btTransform::getIdentity()) continue;
    btTransform local = comInv * RelativeToBody(*c, toBody);
    if (SameTransform(local, c->State().localToBody)) continue;
    c->State().localToBody = local;
    st.compound->updateChildTransform(i, local, false);
    changed = true;
  }
  if (changed) {
    st.compound->recalculateLocalAabb();
    st.body->activate(true);
  }
}

void PhysicsSystem::Impl::SyncBody(Rigidbody& rb, double dt) {
  BodyState& st = rb.State();
  if (!st.seenValid || st.transform->Version() != st.seenVersion) {
    // Moved by hand: the colliders riding on this object, which the steps pass over, are looked at
    // as the collider pass would have (a change of scale rebuilds the body just below). Backwards,
    // since one that finds another body leaves the list (the last one, already seen, takes its place).
    for (size_t i = st.attached.size(); i-- > 0;) {
      if (i >= st.attached.size()) continue;
      Collider* c = st.attached[i];
      if (colliders.MarkOf(*c) == kFollower) {
        colliders.SetMark(*c, 0);
        ResolveCollider(*c);
      }
    }
  }
  if (st.shapeDirty) RebuildBody(rb);
  // Layer changes and moves between scenes arrive through the engine's hooks (layer = -1).
  if (!st.world || st.layer < 0) {
    PhysicsWorld& w = WorldOf(rb.gameObject().scene());
    RemoveBodyFromWorld(rb, false);
    AddBodyToWorld(rb, w);
  }
  Transform& t = *st.transform;
  if (!st.seenValid || t.Version() != st.seenVersion) {
    // Re-parenting shows in the version too.
    int depth = Depth(t);
    if ((depth > 0) != (st.depth > 0)) depth > 0 ? ++nestedBodies : --nestedBodies;
    st.depth = depth;
  }
  FollowChildren(rb);
  btRigidBody& b = *st.body;
  if (rb.isKinematic_) {
    b.setWorldTransform(ObjectPose(t) * st.comOffset);
    st.havePoses = false;
  } else {
    if (!st.seenValid || t.Version() != st.seenVersion) {
      // Moved by hand since our last write: a teleport.
      btTransform pose = ObjectPose(t) * st.comOffset;
      b.setWorldTransform(pose);
      b.setInterpolationWorldTransform(pose);
      b.activate(true);
      st.havePoses = false;
      st.seenVersion = t.Version();
      st.seenValid = true;
    }
    st.drag = rb.drag_;
    st.angularDrag = rb.angularDrag_;
    ApplyDrag(st, dt);
  }
  st.preStepVelocity = b.getLinearVelocity();
  st.quiet = !rb.isKinematic_ && !st.compound;
}

void PhysicsSystem::Impl::ApplyDrag(BodyState& st, double dt) {
  if (!(st.drag > 0 || st.angularDrag > 0)) return;
  btRigidBody& b = *st.body;
  if (!b.isActive()) return;
  const float fdt = static_cast<float>(dt);
  if (st.drag > 0) b.setLinearVelocity(b.getLinearVelocity() / (1 + fdt * st.drag));
  if (st.angularDrag > 0) b.setAngularVelocity(b.getAngularVelocity() / (1 + fdt * st.angularDrag));
}

}  // namespace engine
