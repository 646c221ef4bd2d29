// The service: worlds per scene, registration of the components, and the fixed step in its order.
#include "physics_system_impl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld& PhysicsSystem::Impl::WorldOf(Scene& scene) {
  Scene* target = &scene;
  if (scene.IsPersistent()) {
    // Objects kept across loads live in the active level's world, so that they meet its objects.
    if (Engine* e = Engine::TryCurrent())
      if (Scene* active = e->scenes().ActivePtr()) target = active;
  }
  for (auto& [s, w] : worlds)
    if (s == target) return *w;
  worlds.emplace_back(target, std::make_unique<PhysicsWorld>(target));
  PhysicsWorld& w = *worlds.back().second;
  w.world().setGravity(ToBt(sys.gravity_));
  w.world().setForceUpdateAllAabbs(false);
  w.SetContacts(&tracker);
  target->subsystemData = &w;
  return w;
}

void PhysicsSystem::Impl::DropWorld(Scene& scene) {
  for (size_t i = 0; i < worlds.size(); ++i) {
    if (worlds[i].first != &scene) continue;
    PhysicsWorld* w = worlds[i].second.get();
    w->ReleasePairs();
    // Anything still in it (kept objects not yet moved) leaves it now; the next step files it again,
    // joints with their rest pose.
    for (ConfigurableJoint* j : joints)
      if (j->State().world == w) DetachJoint(*j);
    for (BodyState* b : bodies)
      if (b->world == w) RemoveBodyFromWorld(*b->owner, false);
    for (Collider* c : colliders)
      if (c->State().world == w) RemoveStandalone(*c);
    tracker.Forget(w);
    scene.subsystemData = nullptr;
    worlds.erase(worlds.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::uint32_t PhysicsSystem::Impl::Mask(int layer) const { return sys.matrix_.Row(layer); }

void PhysicsSystem::Impl::SetBodyOf(Collider& c, Rigidbody* body) {
  ColliderState& cs = c.State();
  if (cs.body == body) return;
  colliders.SetMark(c, 0);
  if (cs.body) {
    std::vector<Collider*>& list = cs.body->State().attached;
    Collider* last = list.back();
    list[cs.attachedSlot] = last;
    last->State().attachedSlot = cs.attachedSlot;
    list.pop_back();
    cs.attachedSlot = static_cast<size_t>(-1);
  }
  cs.body = body;
  if (body) {
    cs.attachedSlot = body->State().attached.size();
    body->State().attached.push_back(&c);
  }
}

void PhysicsSystem::Impl::PrepareRemoval(PhysicsWorld* w) {
  if (w && w->scene() && w->scene()->IsUnloading()) w->ReleasePairs();
}

void PhysicsSystem::Impl::ListInterpolated(Rigidbody& rb, bool on) {
  if (on) {
    interpolated.Add(rb);
  } else {
    interpolated.Remove(rb);
  }
  rb.State().interpolated = on;
}

bool PhysicsSystem::Impl::Follows(Collider& c) {
  const ColliderState& cs = c.State();
  return cs.registered && cs.body && cs.body->State().transform == cs.transform && !cs.world && !c.IsTrigger() &&
         cs.seenValid;
}

void PhysicsSystem::Impl::Sync(double dt) {
  tracker.Settle();  // unread points take the velocities before the step, which the sync changes
  bodies.Tidy();
  colliders.Tidy();
  interpolated.Tidy();
  colliders.ForEachUnmarked([this](Collider& c) { ResolveCollider(c); });
  for (BodyState* st : bodies) {
    // A quiet body nobody moved: all the full sync would do is apply its drag and keep its velocity.
    if (st->quiet && !st->shapeDirty && st->world && st->layer >= 0 && st->seenValid &&
        st->transform->Version() == st->seenVersion) {
      ApplyDrag(*st, dt);
      st->preStepVelocity = st->body->getLinearVelocity();
      continue;
    }
    SyncBody(*st->owner, dt);
  }
  colliders.ForEachUnmarked([this](Collider& c) {
    SyncStandalone(c);
    if (Follows(c)) colliders.SetMark(c, kFollower);
  });
  if (dt > 0)
    for (ConfigurableJoint* j : joints) SyncJoint(*j, dt);
  queryDirty = true;
}

void PhysicsSystem::Impl::PrepareQueries() {
  Sync(0);
  if (!queryDirty) return;
  for (auto& [s, w] : worlds) w->world().updateAabbs();
  queryDirty = false;
}

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the service (a test's objects): they keep their Bullet objects but
  // leave the worlds, which go now.
  for (ConfigurableJoint* j : impl_->joints) {
    impl_->DropJoint(*j);
    j->State().system = nullptr;
  }
  for (BodyState* st : impl_->bodies) {
    impl_->RemoveBodyFromWorld(*st->owner, true);
    st->system = nullptr;
  }
  for (Collider* c : impl_->colliders) {
    impl_->RemoveStandalone(*c);
    impl_->SetBodyOf(*c, nullptr);
    c->State().system = nullptr;
    c->State().registered = false;
  }
  impl_->worlds.clear();
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Current().Subsystem<PhysicsSystem>(); }

void PhysicsSystem::OnSceneCreated(Scene& scene) {
  if (scene.IsPersistent()) return;
  // Every level starts from "all layers collide"; its PhysicsSettings, if any, wakes after this.
  matrix_.Reset();
  MatrixChanged();
  impl_->WorldOf(scene);
}

void PhysicsSystem::OnSceneUnloaded(Scene& scene) { impl_->DropWorld(scene); }

namespace {
void Refile(GameObject& o) {
  for (auto& comp : o.Components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) rb->State().layer = -1;
    if (auto* c = dynamic_cast<Collider*>(comp.get())) c->State().layer = -1;
  }
}
void RefileTree(GameObject& o) {
  Refile(o);
  for (Transform* child : o.transform().Children()) RefileTree(child->gameObject());
}
}  // namespace

void PhysicsSystem::OnLayerChanged(GameObject& object) { Refile(object); }

void PhysicsSystem::OnObjectMoved(GameObject& root, Scene&, Scene&) { RefileTree(root); }

void PhysicsSystem::MatrixChanged() {
  for (BodyState* st : impl_->bodies) st->layer = -1;
  for (Collider* c : impl_->colliders) c->State().layer = -1;
}

void PhysicsSystem::SetGravity(Vector3 g) {
  gravity_ = g;
  for (auto& [s, w] : impl_->worlds) w->world().setGravity(ToBt(g));
  for (BodyState* st : impl_->bodies) {
    impl_->ApplyGravityFlag(*st->owner);
    st->body->activate(true);
  }
}

void PhysicsSystem::FixedStep(double dt) {
  if (!(dt > 0)) return;
  Impl& m = *impl_;
  m.Sync(dt);
  m.moved.clear();
  ++steps_;  // the step the write-back notes, during the worlds' steps
  for (auto& [s, w] : m.worlds) w->Step(dt, m.writer);
  m.queryDirty = false;
  m.WriteBack();
  // Contacts of every world, gathered before any hook runs so that hooks cannot disturb the scan.
  Engine* e = Engine::TryCurrent();
  if (e && e->InstanceIdsIssued() != m.idsSeen) {
    m.idsSeen = e->InstanceIdsIssued();
    ++m.listenEpoch;
  }
  m.tracker.SetListenEpoch(m.listenEpoch);
  if (e && e->ContactListenerCount() == 0 && m.tracker.Idle()) {
    // Nothing hooks a contact or an overlap, and nothing is tracked: the scan would find no pair.
    m.tracker.StepUnheard();
    return;
  }
  for (auto& [s, w] : m.worlds) m.tracker.Scan(*w);
  m.tracker.Diff();
}

void PhysicsSystem::DeliverContacts() { impl_->tracker.Deliver(); }

// ---- registration ----

void PhysicsSystem::AddBody(Rigidbody& body) {
  BodyState& st = body.State();
  if (st.system == this) return;
  st.system = this;
  st.transform = &body.transform();
  if (st.depth > 0) ++impl_->nestedBodies;
  st.shapeDirty = true;
  st.seenValid = false;
  st.havePoses = false;
  impl_->bodies.Add(st);
  // Room for every body to move in one step, made while a scene loads rather than in play.
  if (impl_->moved.capacity() < impl_->bodies.size()) {
    impl_->moved.reserve(2 * impl_->bodies.size());
    impl_->writeOrder.reserve(2 * impl_->bodies.size());
  }
  impl_->ListInterpolated(body, body.interpolation_ == RigidbodyInterpolation::Interpolate);
  ++impl_->listenEpoch;
  // Colliders below it now belong to it.
  Impl::ForEachCollider(body.transform(), [this](Collider& c) {
    c.State().seenValid = false;
    impl_->colliders.SetMark(c, 0);
  });
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
  BodyState& st = body.State();
  if (st.system != this) return;
  Impl::PrepareRemoval(st.world);
  impl_->RemoveBodyFromWorld(body, true);
  ++impl_->listenEpoch;
  impl_->bodies.Remove(st);
  impl_->ListInterpolated(body, false);
  if (st.depth > 0) --impl_->nestedBodies;
  // Bullet lists the bodies it moves only during a step; between steps the list is empty.
  auto& vm = impl_->moved;
  if (!vm.empty()) vm.erase(std::remove(vm.begin(), vm.end(), &st), vm.end());
  st.system = nullptr;
  while (!st.attached.empty()) {
    Collider* c = st.attached.back();
    impl_->SetBodyOf(*c, nullptr);
    ColliderState& cs = c->State();
    cs.seenValid = false;
    cs.shapeDirty = true;
    cs.standaloneDirty = true;
  }
  st.children.clear();
}

void PhysicsSystem::AddCollider(Collider& collider) {
  ColliderState& cs = collider.State();
  if (cs.registered) return;
  cs.registered = true;
  cs.system = this;
  cs.transform = &collider.transform();
  cs.seenValid = false;
  impl_->SetBodyOf(collider, nullptr);
  cs.shapeDirty = true;
  cs.standaloneDirty = true;
  impl_->colliders.Add(collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  ColliderState& cs = collider.State();
  if (!cs.registered) return;
  impl_->tracker.ColliderRemoved();
  Impl::PrepareRemoval(cs.world);
  impl_->RemoveStandalone(collider);
  Rigidbody* body = cs.body;
  impl_->SetBodyOf(collider, nullptr);
  cs.registered = false;
  cs.system = nullptr;
  impl_->colliders.Remove(collider);
  if (body) {
    // The body's shape still points at this collider's: rebuild it now, before the shape goes.
    // In a scene that is going away the body only leaves its world (the next step would rebuild
    // it, if it stayed).
    BodyState& bs = body->State();
    bs.shapeDirty = true;
    if (bs.world && bs.world->scene() && bs.world->scene()->IsUnloading()) {
      Impl::PrepareRemoval(bs.world);
      impl_->RemoveBodyFromWorld(*body, false);
    }
    if (bs.world) impl_->RebuildBody(*body);
    else bs.body->setCollisionShape(&bs.empty);
  }
}

void PhysicsSystem::AddJoint(ConfigurableJoint& joint) {
  JointState& js = joint.State();
  if (js.system == this) return;
  js.system = this;
  js.dirty = true;
  js.order = ++impl_->jointsTaken;
  impl_->joints.push_back(&joint);
}

void PhysicsSystem::RemoveJoint(ConfigurableJoint& joint) {
  JointState& js = joint.State();
  if (js.system != this) return;
  impl_->DropJoint(joint);
  js.system = nullptr;
  auto& v = impl_->joints;
  v.erase(std::remove(v.begin(), v.end(), &joint), v.end());
}

void PhysicsSystem::BodyShapeChanged(Rigidbody& body) { body.State().shapeDirty = true; }

void PhysicsSystem::ColliderShapeChanged(Collider& collider) { impl_->colliders.SetMark(collider, 0); }

void PhysicsSystem::InterpolationChanged(Rigidbody& body) {
  // Out and in again: it goes to the end of the list, as before.
  impl_->ListInterpolated(body, false);
  impl_->ListInterpolated(body, body.interpolation_ == RigidbodyInterpolation::Interpolate);
}

void PhysicsSystem::ApplyKinematic(Rigidbody& body) {
  BodyState& st = body.State();
  PhysicsWorld* w = st.world;
  // Bullet only switches a body cleanly out of the world; its contacts carry on across the re-add.
  const size_t suspendedFrom = impl_->SuspendJoints(body);
  if (w) {
    w->RemoveBody(*st.body);
    st.world = nullptr;
  }
  impl_->ApplyKinematicFlags(body);
  if (st.shapeDirty) {
    impl_->RebuildBody(body);
  } else {
    impl_->ApplyMass(body);
  }
  if (body.isKinematic_) {
    st.body->setWorldTransform(ObjectPose(body.transform()) * st.comOffset);
    st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
  }
  st.havePoses = false;
  if (w && !st.world) impl_->AddBodyToWorld(body, *w);
  impl_->ResumeJoints(body, suspendedFrom);
}

void PhysicsSystem::ApplyMassProperties(Rigidbody& body) {
  if (body.State().shapeDirty) return;  // the rebuild at the next step sets them
  impl_->ApplyMass(body);
  impl_->ApplyGravityFlag(body);
  body.State().body->activate(true);
}

}  // namespace engine
