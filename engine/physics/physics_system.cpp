/*
 * Mirrors the scene's bodies, colliders and joints into Bullet worlds, steps them, and answers ray
 * and overlap queries against them. A fixed step runs in a set order: colliders find their bodies,
 * bodies are rebuilt and posed, loose colliders and then joints follow, the worlds step, poses are
 * written back, and contact hooks run last. Changes are found by comparing transform versions and
 * by dirty flags; a stored layer of -1 asks for an object to be filed again. Queries run the same
 * sync first, without joints, so that they see moves made since the last step.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

// Shapes are built from the scale without its sign, so an object mirrored from 1 to -1 on an axis
// keeps its shape.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Scale is left out because a Bullet pose here carries only rotation and position; it goes into
// the shapes, centres and anchors instead.
btTransform ObjectPose(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// World pose of a collider's shape: the object's pose moved by the scaled centre.
btTransform ShapePose(const Collider& c) {
  const Transform& t = c.transform();
  Quaternion r = t.Rotation();
  // The centre is scaled before it is turned: centre (1, 0, 0) at scale 2 ends up 2 units along
  // the object's own x axis. The sign of the scale counts here, unlike for the shape's size.
  Vector3 p = t.Position() + r * Vector3::Scale(c.Center(), t.LossyScale());
  return ToBt(p, r);
}

// Compares exactly, without a tolerance, so that a slow drift is picked up at every step instead
// of being swallowed.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// The outer fabs is there because q and -q are the same rotation: w = -1 is as much "no turn" as w
// = 1. The position may be off by up to about 1e-6 units.
bool NearIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1) < 1e-7f;
}

// A root has depth 0 and its grandchild 2. WriteBack sorts by this so that parents are placed
// before their children.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// A body that is null, inactive or being destroyed does not count, so colliders and joints look
// past it.
bool Registered(const Rigidbody* rb) { return rb && rb->IsActiveAndEnabled() && !rb->IsDestroying(); }

}  // namespace

struct PhysicsSystem::Impl {
  PhysicsSystem& sys;
  // Owns the worlds. Each sits behind a unique_ptr so that its address holds while the vector
  // grows: body, collider and joint states and Scene::subsystemData keep raw pointers to it.
  std::vector<std::pair<Scene*, std::unique_ptr<PhysicsWorld>>> worlds;
  // These three lists do not own their components; the Add and Remove methods keep them, in order
  // of registration.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<ConfigurableJoint*> joints;
  // A copy of bodies sorted by depth. It holds raw pointers, so whatever changes bodies must also
  // set writeOrderDirty.
  std::vector<Rigidbody*> writeOrder;
  bool writeOrderDirty = true;
  bool queryDirty = true;
  ContactTracker tracker;

  explicit Impl(PhysicsSystem& s) : sys(s) {}

  // ---- worlds ----
  PhysicsWorld& WorldOf(Scene& scene) {
    // Finds the scene's world or makes it on first use. A persistent scene with no engine or no
    // active level falls back to a world of its own.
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
    // A new world takes the gravity in force now; later changes reach it through SetGravity, which
    // walks this list.
    w.world().setGravity(ToBt(sys.gravity_));
    // Bullet now refreshes the bounding boxes of active objects only. Whoever moves a sleeping
    // object must update its box by hand, as SyncStandalone does.
    w.world().setForceUpdateAllAabbs(false);
    target->subsystemData = &w;
    return w;
  }

  // Does nothing for a scene without a world. Joints leave before bodies because a constraint
  // points at its bodies, and everything is out before the erase destroys the world, so that no
  // state keeps a pointer to it.
  void DropWorld(Scene& scene) {
    for (size_t i = 0; i < worlds.size(); ++i) {
      if (worlds[i].first != &scene) continue;
      PhysicsWorld* w = worlds[i].second.get();
      // Anything still in it (kept objects not yet moved) leaves it now; the next step files it again,
      // joints with their rest pose.
      for (ConfigurableJoint* j : joints)
        if (j->State().world == w) DetachJoint(*j);
      for (Rigidbody* b : bodies)
        if (b->State().world == w) RemoveBodyFromWorld(*b, false);
      for (Collider* c : colliders)
        if (c->State().world == w) RemoveStandalone(*c);
      tracker.Forget(w);
      scene.subsystemData = nullptr;
      worlds.erase(worlds.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }

  // Bullet stores this mask when an object is added and does not look at the matrix again, so a
  // matrix change takes effect only once objects are re-added; see MatrixChanged.
  std::uint32_t Mask(int layer) const { return sys.matrix_.Row(layer); }

  // ---- bodies ----
  // Takes the body out of its world. Its joints leave with it but keep their frames, so that the
  // next step puts them back with the rest pose they were made with; with dropJoints (the body
  // itself is going) they end.
  void RemoveBodyFromWorld(Rigidbody& rb, bool dropJoints) {
    BodyState& st = rb.State();
    // Also out of a world, a detached joint may still hold the body.
    for (ConfigurableJoint* j : joints) {
      JointState& js = j->State();
      // own and connected are the bodies the constraint was built from, which may differ from what
      // the component names by now.
      if (!js.constraint || (js.own != &rb && js.connected != &rb)) continue;
      if (dropJoints) DropJoint(*j);
      else DetachJoint(*j);
    }
    if (!st.world) return;
    st.world->RemoveBody(*st.body);
    st.world = nullptr;
  }

  // Joints on a body taken out of the world for a moment (a rebuild or a kinematic switch): they
  // leave with it and come back with their rest pose, their frames following a moved centre of mass.
  struct Suspended {
    ConfigurableJoint* joint;
    // The centre-of-mass offset at the time of suspension; ResumeJoints needs it to tell how far
    // the body frame has moved.
    btTransform oldCom;
  };
  // Call this before comOffset changes, since the old value is recorded here. Joints without a
  // constraint are skipped: SyncJoint will build those from scratch.
  std::vector<Suspended> SuspendJoints(Rigidbody& rb) {
    std::vector<Suspended> out;
    for (ConfigurableJoint* j : joints) {
      JointState& js = j->State();
      if (!js.constraint || (js.own != &rb && js.connected != &rb)) continue;
      DetachJoint(*j);
      out.push_back({j, rb.State().comOffset});
    }
    return out;
  }
  void ResumeJoints(Rigidbody& rb, const std::vector<Suspended>& list) {
    for (const Suspended& s : list) {
      JointState& js = s.joint->State();
      if (!js.constraint) continue;
      // Carries a point from the old body frame to the new one. If the centre of mass goes from
      // (0, 0, 0) to (0, 1, 0), the shift is (0, -1, 0), and an anchor at (0, 2, 0) becomes (0, 1,
      // 0): the same spot on the object.
      btTransform shift = rb.State().comOffset.inverse() * s.oldCom;
      btTransform a = js.constraint->getFrameOffsetA(), b = js.constraint->getFrameOffsetB();
      // SyncJoint builds the constraint with the connected body as Bullet's A and the joint's own
      // body as B, so the own side is frame B.
      if (js.own == &rb) b = shift * b;
      if (js.connected == &rb) a = shift * a;
      js.constraint->setFrames(a, b);
      // With the other body elsewhere for now, the next step decides whether it comes back.
      Rigidbody* other = js.own == &rb ? js.connected : js.own;
      PhysicsWorld* w = rb.State().world;
      // A joint to the world has no other body and comes back as soon as rb itself is in a world.
      if (!w || (other && other->State().world != w)) continue;
      js.world = w;
      w->AddConstraint(*js.constraint);
    }
  }

  void AddBodyToWorld(Rigidbody& rb, PhysicsWorld& w) {
    BodyState& st = rb.State();
    // The whole body is filed under the layer of its own object; colliders on child objects with
    // other layers follow it.
    st.layer = rb.gameObject().Layer();
    w.AddBody(*st.body, st.layer, Mask(st.layer));
    st.world = &w;
    st.handle.readdEpoch = tracker.Epoch();
    // Comes after the add, because Bullet hands a body the world's gravity when it is added unless
    // the body's flag forbids it.
    ApplyGravityFlag(rb);
  }

  // Sets both the flag and the vector: the flag stops Bullet's world-wide setGravity from
  // overwriting a body that wants none, and the vector is what the body is pulled by.
  void ApplyGravityFlag(Rigidbody& rb) {
    btRigidBody& b = *rb.State().body;
    if (rb.useGravity_ && !rb.isKinematic_) {
      b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      b.setGravity(ToBt(sys.gravity_));
    } else {
      b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.setGravity(btVector3(0, 0, 0));
    }
  }

  void ApplyMass(Rigidbody& rb) {
    BodyState& st = rb.State();
    btRigidBody& b = *st.body;
    if (rb.isKinematic_) {
      // Bullet takes mass 0 as infinite, so nothing can push a kinematic body.
      b.setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (st.children.empty()) {
        // Without shapes there is nothing to compute inertia from. An even tenth of the mass keeps
        // the body turnable: mass 2 gives 0.2 about each axis, where 0 would mean no rotation at
        // all.
        inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
      } else {
        // The shape's origin lies at the centre of mass, because RebuildBody places the children
        // relative to it; the inertia is therefore about the right point.
        st.shape->calculateLocalInertia(rb.mass_, inertia);
      }
      b.setMassProps(rb.mass_, inertia);
    }
    // setMassProps sets only the local inertia. The world tensor, which EffectiveInertia reads for
    // the joint drives, has to be recomputed from it.
    b.updateInertiaTensor();
    ApplyConstraintFactors(rb);
  }

  void ApplyConstraintFactors(Rigidbody& rb) {
    btRigidBody& b = *rb.State().body;
    auto c = rb.constraints_;
    // The factors are per world axis, 0 for frozen and 1 for free. FreezePositionY gives (1, 0,
    // 1), and the multiplication below turns a velocity of (3, -5, 0) into (3, 0, 0) at once.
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

  // forceActivationState is needed here: the plain setter is ignored once a body is in
  // DISABLE_DEACTIVATION, and a body turned dynamic again could then never fall asleep.
  void ApplyKinematicFlags(Rigidbody& rb) {
    btRigidBody& b = *rb.State().body;
    if (rb.isKinematic_) {
      b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.forceActivationState(ACTIVE_TAG);
      b.setDeactivationTime(0);
    }
    // A switch in either direction starts from rest, so that speed gathered in one mode does not
    // leak into the other.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }

  // The body's non-trigger colliders, by instance id so that child indices do not depend on the
  // order in which things were enabled.
  void GatherChildren(Rigidbody& rb, std::vector<Collider*>& out) {
    out.clear();
    // A body's colliders lie in its subtree (each belongs to the nearest body above it).
    ForEachCollider(rb.transform(), [&](Collider& c) {
      // The walk also enters the subtrees of bodies nested below this one; the owner check leaves
      // their colliders out. Triggers stay out as well, since they live as objects of their own.
      if (c.State().body == &rb && !c.IsTrigger()) out.push_back(&c);
    });
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  }

  // Pose of a collider's shape relative to the body object's pose (rotation and position only).
  btTransform RelativeToBody(const Collider& c, const Rigidbody& rb) {
    // The result is relative to the object, not to the centre of mass; callers put the inverse of
    // comOffset in front to get the Bullet body's frame.
    return ObjectPose(rb.transform()).inverse() * ShapePose(c);
  }

  void EnsureShape(Collider& c) {
    ColliderState& cs = c.State();
    Vector3 scale = Abs(c.transform().LossyScale());
    if (cs.shape && !cs.shapeDirty && scale == cs.builtScale) return;
    cs.builtScale = scale;
    // This frees the previous shape, which a standalone object or a body may still point at. The
    // flags below make both take up the new one.
    cs.shape = c.MakeShape(scale, cs.body != nullptr);
    cs.shapeDirty = false;
    cs.standaloneDirty = true;
    // RebuildBody calls this for its children and so gets its own flag raised here; it clears the
    // flag at the end for that reason.
    if (cs.body) cs.body->State().shapeDirty = true;
  }

  // Rebuilds the body's shape, centre of mass and inertia from its present colliders, then puts
  // the body and its joints back where they were. A body that was in no world stays out, and
  // SyncBody files it.
  void RebuildBody(Rigidbody& rb) {
    BodyState& st = rb.State();
    PhysicsWorld* w = st.world;
    std::vector<Suspended> suspended = SuspendJoints(rb);
    // Out of the world before the old shapes go, as Bullet would otherwise hold a body whose shape
    // has been freed.
    if (w) {
      w->RemoveBody(*st.body);
      st.world = nullptr;
    }
    GatherChildren(rb, st.children);
    // Centre of mass: as set, or the volume-weighted mean of the shapes' centres.
    if (st.autoCom) {
      Vector3 sum{};
      float total = 0;
      for (Collider* c : st.children) {
        btTransform rel = RelativeToBody(*c, rb);
        // The floor lets colliders without volume still count and keeps the total above zero.
        // Volume 1 at x = 0 and volume 3 at x = 4 give (0 + 12) / 4 = 3.
        float v = std::max(c->Volume(Abs(c->transform().LossyScale())), 1e-9f);
        sum += FromBt(rel.getOrigin()) * v;
        total += v;
      }
      st.com = total > 0 ? sum / total : Vector3{};
    }
    // A pure shift without rotation. Everywhere in this class the Bullet pose is the object's pose
    // times comOffset, and the object's pose is the Bullet pose times its inverse.
    st.comOffset = btTransform(btQuaternion::getIdentity(), ToBt(st.com));
    btTransform comInv = st.comOffset.inverse();
    st.compound.reset();
    // A body always needs some shape in Bullet, so one without colliders gets the empty one.
    if (st.children.empty()) {
      st.shape = &st.empty;
      st.handle.collider = nullptr;
    } else {
      for (Collider* c : st.children) EnsureShape(*c);
      btTransform first = comInv * RelativeToBody(*st.children[0], rb);
      // A lone collider centred on the centre of mass needs no compound. With an automatic centre,
      // a single unrotated box whose centre is (0, 1, 0) gets com = (0, 1, 0), so its offset
      // cancels out and it is used directly.
      if (st.children.size() == 1 && NearIdentity(first)) {
        st.shape = st.children[0]->State().shape.get();
        st.handle.collider = st.children[0];
        st.children[0]->State().localToBody = btTransform::getIdentity();
      } else {
        st.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(st.children.size()));
        for (Collider* c : st.children) {
          btTransform local = comInv * RelativeToBody(*c, rb);
          c->State().localToBody = local;
          // Children are added in the order of st.children. ColliderOf turns Bullet's child index
          // back into a collider through that same order, so the two must not drift apart.
          st.compound->addChildShape(local, c->State().shape.get());
        }
        st.shape = st.compound.get();
        st.handle.collider = nullptr;
      }
    }
    // Either handle.collider or handle.children is set, or neither for an empty body; queries rely
    // on this to name the collider they hit.
    st.handle.children = st.compound ? &st.children : nullptr;
    st.body->setCollisionShape(st.shape);
    ApplyMass(rb);
    // Keep the object where it is: the body frame moved with the centre of mass.
    btTransform pose = ObjectPose(rb.transform()) * st.comOffset;
    st.body->setWorldTransform(pose);
    st.body->setInterpolationWorldTransform(pose);
    st.shapeDirty = false;
    // The joints come after the re-add, because ResumeJoints returns only those whose body is in a
    // world.
    if (w) AddBodyToWorld(rb, *w);
    ResumeJoints(rb, suspended);
  }

  // Compound children follow their objects (a heel under a turning body).
  void FollowChildren(Rigidbody& rb) {
    // Only the child offsets are updated here; mass, inertia and centre of mass stay as
    // RebuildBody left them.
    BodyState& st = rb.State();
    if (!st.compound) return;
    btTransform comInv = st.comOffset.inverse();
    bool changed = false;
    for (int i = 0; i < static_cast<int>(st.children.size()); ++i) {
      Collider* c = st.children[static_cast<size_t>(i)];
      // Such a collider moves with the body's own object, so its offset cannot change by a move.
      if (&c->gameObject() == &rb.gameObject() && c->State().localToBody == btTransform::getIdentity()) continue;
      btTransform local = comInv * RelativeToBody(*c, rb);
      if (SameTransform(local, c->State().localToBody)) continue;
      c->State().localToBody = local;
      // The false puts off the compound's bounding box, which is recomputed once after the loop
      // instead of once per child.
      st.compound->updateChildTransform(i, local, false);
      changed = true;
    }
    if (changed) {
      st.compound->recalculateLocalAabb();
      st.body->activate(true);
    }
  }

  // Brings one body up to date ahead of a step or a query. The rebuild must come first, because it
  // can change comOffset, which the poses below are computed with. With dt = 0 the drag divides by
  // 1 and changes nothing.
  void SyncBody(Rigidbody& rb, double dt) {
    BodyState& st = rb.State();
    if (st.shapeDirty) RebuildBody(rb);
    // Layer changes and moves between scenes arrive through the engine's hooks (layer = -1).
    if (!st.world || st.layer < 0) {
      PhysicsWorld& w = WorldOf(rb.gameObject().scene());
      RemoveBodyFromWorld(rb, false);
      AddBodyToWorld(rb, w);
    }
    Transform& t = rb.transform();
    // The new version is not stored here, since the dynamic branch below still has to notice it
    // and treat the move as a teleport.
    if (!st.seenValid || t.Version() != st.seenVersion) {
      // Re-parenting shows in the version too.
      int depth = Depth(t);
      if (depth != st.depth) {
        st.depth = depth;
        writeOrderDirty = true;
      }
    }
    FollowChildren(rb);
    btRigidBody& b = *st.body;
    if (rb.isKinematic_) {
      // Bullet's interpolation pose is deliberately left behind: Bullet derives a kinematic body's
      // velocity from the gap between the two, and that velocity is what carries or pushes the
      // bodies it touches.
      b.setWorldTransform(ObjectPose(t) * st.comOffset);
      st.havePoses = false;
    } else {
      if (!st.seenValid || t.Version() != st.seenVersion) {
        // Moved by hand since our last write: a teleport.
        btTransform pose = ObjectPose(t) * st.comOffset;
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
        // Without poses, LateFrame leaves the object alone and WriteBack starts over, so the
        // object is not seen sliding across the jump.
        st.havePoses = false;
        st.seenVersion = t.Version();
        st.seenValid = true;
      }
      if (b.isActive()) {
        float fdt = static_cast<float>(dt);
        // Dividing, rather than subtracting a share, cannot turn the velocity round, however large
        // the drag. With dt = 0.02 and drag 5, a speed of 10 becomes 10 / 1.1, about 9.09.
        if (rb.drag_ > 0) b.setLinearVelocity(b.getLinearVelocity() / (1 + fdt * rb.drag_));
        if (rb.angularDrag_ > 0) b.setAngularVelocity(b.getAngularVelocity() / (1 + fdt * rb.angularDrag_));
      }
    }
    // Kept after drag but before the solver runs, which may change the velocity through contacts
    // and joints.
    st.preStepVelocity = b.getLinearVelocity();
  }

  // Copies the simulated poses into the transforms, parents first: were a child written before its
  // parent, the parent's move would drag it off its pose.
  void WriteBack() {
    if (writeOrderDirty) {
      writeOrder = bodies;
      std::stable_sort(writeOrder.begin(), writeOrder.end(),
                       [](Rigidbody* a, Rigidbody* b) { return a->State().depth < b->State().depth; });
      writeOrderDirty = false;
    }
    for (Rigidbody* rb : writeOrder) {
      BodyState& st = rb->State();
      if (!st.world || rb->isKinematic_) continue;
      btRigidBody& b = *st.body;
      Transform& t = rb->transform();
      // A sleeping body's transform needs no new pose. An interpolated one has its previous pose
      // drawn up to the current one, so that LateFrame settles it at its final place instead of
      // between the last two steps.
      if (!b.isActive() && st.havePoses) {
        if (rb->interpolation_ == RigidbodyInterpolation::Interpolate) {
          st.prevPos = st.curPos;
          st.prevRot = st.curRot;
        }
        continue;
      }
      // Takes the centre-of-mass shift out again: with com (0, 1, 0), an upright body at (0, 3, 0)
      // puts its object at (0, 2, 0).
      btTransform pose = b.getWorldTransform() * st.comOffset.inverse();
      Vector3 p = FromBt(pose.getOrigin());
      Quaternion q = FromBt(pose.getRotation());
      if (st.havePoses) {
        st.prevPos = st.curPos;
        st.prevRot = st.curRot;
      } else {
        // For a first pose there is nothing to blend from, so both ends are the same.
        st.prevPos = p;
        st.prevRot = q;
      }
      st.curPos = p;
      st.curRot = q;
      st.havePoses = true;
      t.SetPositionAndRotation(p, q);
      // Remembering the version our own write produced is what lets SyncBody tell a move by hand
      // from this one.
      st.seenVersion = t.Version();
      st.seenValid = true;
    }
  }

  // ---- colliders ----
  template <class F>
  static void ForEachCollider(Transform& t, F&& f) {
    for (auto& comp : t.gameObject().Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->State().registered) f(*c);
    for (Transform* child : t.Children()) ForEachCollider(*child, f);
  }

  // Returns the nearest usable body, starting with the collider's own object, or null. A disabled
  // body is passed over, so its colliders go to the next body further up, if there is one.
  Rigidbody* FindBody(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->Parent()) {
      for (auto& comp : t->gameObject().Components()) {
        auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        if (rb && Registered(rb) && rb->State().system == &sys) return rb;
      }
    }
    return nullptr;
  }

  // Runs for every collider ahead of SyncBody, so that the bodies it marks are rebuilt in the same
  // pass. The version check makes it cheap for anything that has not moved.
  void ResolveCollider(Collider& c) {
    ColliderState& cs = c.State();
    Transform& t = c.transform();
    if (cs.seenValid && t.Version() == cs.seenVersion) return;
    // On its body's own object and moved only by the body's own write-back: nothing to recheck.
    if (cs.seenValid && cs.body && &cs.body->gameObject() == &c.gameObject() &&
        cs.body->State().seenValid && t.Version() == cs.body->State().seenVersion) {
      cs.seenVersion = t.Version();
      return;
    }
    cs.seenVersion = t.Version();
    cs.seenValid = true;
    Rigidbody* rb = FindBody(c);
    if (rb != cs.body) {
      // Both sides need a rebuild: the old body to let go of the shape and the new one to take it
      // in.
      if (cs.body) cs.body->State().shapeDirty = true;
      cs.body = rb;
      cs.shapeDirty = true;  // a mesh becomes its hull on a body, and back
      if (rb) rb->State().shapeDirty = true;
      cs.standaloneDirty = true;
    }
    // A new scale also changes the child's offset and the body's mass distribution, hence the full
    // rebuild of the body.
    if (Abs(t.LossyScale()) != cs.builtScale) {
      cs.shapeDirty = true;
      if (cs.body) cs.body->State().shapeDirty = true;
    }
  }

  // A solid collider on a body is part of that body's shape. A loose collider, or a trigger even
  // on a body, needs a Bullet object of its own.
  bool Standalone(Collider& c) { return c.State().body == nullptr || c.IsTrigger(); }

  // Only takes the object out of its world; the object itself is kept for the next time it is
  // filed.
  void RemoveStandalone(Collider& c) {
    ColliderState& cs = c.State();
    if (cs.world && cs.object) cs.world->RemoveObject(*cs.object);
    cs.world = nullptr;
  }

  void SyncStandalone(Collider& c) {
    ColliderState& cs = c.State();
    // The collider has joined a body since last time, so its own object must go, or it would
    // collide twice.
    if (!Standalone(c)) {
      RemoveStandalone(c);
      return;
    }
    // Must precede the check below: a new shape raises standaloneDirty, and the refiling then
    // points the object at it.
    EnsureShape(c);
    if (!cs.object) {
      cs.object = std::make_unique<btCollisionObject>();
      // The way back from a Bullet object to its collider: the query callbacks read this handle.
      cs.object->setUserPointer(&cs.handle);
      cs.standaloneDirty = true;
    }
    btCollisionObject& o = *cs.object;
    if (cs.standaloneDirty || !cs.world || cs.layer < 0) {
      PhysicsWorld& w = WorldOf(c.gameObject().scene());
      int layer = c.gameObject().Layer();
      // Taken out while its shape, flags and filter change, as Bullet settles these when an object
      // is added.
      RemoveStandalone(c);
      o.setCollisionShape(cs.shape.get());
      int flags = o.getCollisionFlags() &
                  ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      // A trigger on a body is moved from outside at every step, so it counts as kinematic; what
      // belongs to no body is static.
      flags |= cs.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      o.setCollisionFlags(flags);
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
      // A trigger riding on a body never reports the body itself.
      if (cs.ignored) o.setIgnoreCollisionCheck(cs.ignored, false);
      cs.ignored = cs.body ? cs.body->State().body.get() : nullptr;
      if (cs.ignored) o.setIgnoreCollisionCheck(cs.ignored, true);
      cs.lastWorld = ShapePose(c);
      o.setWorldTransform(cs.lastWorld);
      o.setInterpolationWorldTransform(cs.lastWorld);
      // Also clears the -1 that asked for this refiling.
      cs.layer = layer;
      w.AddObject(o, layer, Mask(layer));
      cs.world = &w;
      cs.handle.readdEpoch = tracker.Epoch();
      cs.standaloneDirty = false;
      cs.moving = false;
      return;
    }
    btTransform pose = ShapePose(c);
    if (!SameTransform(pose, cs.lastWorld)) {
      cs.lastWorld = pose;
      o.setWorldTransform(pose);
      o.setInterpolationWorldTransform(pose);
      // A sleeping object's box is not refreshed by Bullet here, so without this the piece would
      // still be found at its old place.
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

  // ---- joints ----
  // Out of its world for now, frames kept (SyncJoint puts it back).
  void DetachJoint(ConfigurableJoint& j) {
    JointState& js = j.State();
    if (js.constraint && js.world) js.world->RemoveConstraint(*js.constraint);
    js.world = nullptr;
  }

  // Ends the constraint for good. It leaves its world before it is destroyed, because the world
  // holds a raw pointer to it. A joint that has no constraint passes through unharmed.
  void DropJoint(ConfigurableJoint& j) {
    DetachJoint(j);
    JointState& js = j.State();
    // A body the joint held still may be asleep: it must feel the loss.
    if (js.own) js.own->State().body->activate(true);
    if (js.connected) js.connected->State().body->activate(true);
    js.constraint.reset();
    js.own = nullptr;
    js.connected = nullptr;
  }

  // In degrees, and used only to rank the axes against each other in ChooseOrder.
  static float Range(ConfigurableJointMotion m, float range) {
    if (m == ConfigurableJointMotion::Locked) return 0;
    if (m == ConfigurableJointMotion::Free) return 360;
    return range;
  }

  void ApplyLimits(ConfigurableJoint& j) {
    auto& c = *j.State().constraint;
    // In Bullet's constraint, axes 0 to 2 are linear and 3 to 5 angular, and the order decides how
    // the angular ones are measured.
    c.setRotationOrder(ChooseOrder(j));
    const float rad = SIMD_PI / 180.0f;
    for (int i = 0; i < 3; ++i) {
      switch (j.Motion(i)) {
        case ConfigurableJointMotion::Locked: c.setLimit(i, 0, 0); break;
        case ConfigurableJointMotion::Limited: c.setLimit(i, -j.LinearLimit(), j.LinearLimit()); break;
        // A lower limit above the upper one is Bullet's way of saying that the axis is free.
        case ConfigurableJointMotion::Free: c.setLimit(i, 1, -1); break;
      }
    }
    // Bullet measures the angles the other way round from the body's turn relative to its parent.
    float lo[3] = {-j.HighAngularXLimit(), -j.AngularYLimit(), -j.AngularZLimit()};
    float hi[3] = {-j.LowAngularXLimit(), j.AngularYLimit(), j.AngularZLimit()};
    for (int i = 0; i < 3; ++i) {
      switch (j.Motion(3 + i)) {
        case ConfigurableJointMotion::Locked: c.setLimit(3 + i, 0, 0); break;
        case ConfigurableJointMotion::Limited:
          // Sorted because a reversed pair would read as a free axis: low 30 and high 10 give -10
          // and -30, which become -30 and -10 here.
          c.setLimit(3 + i, std::min(lo[i], hi[i]) * rad, std::max(lo[i], hi[i]) * rad);
          break;
        case ConfigurableJointMotion::Free: c.setLimit(3 + i, 1, -1); break;
      }
    }
    j.State().limitsDirty = false;
  }

  // The middle letter of the order names the middle axis. With ranges of 90, 20 and 60 for x, y
  // and z, y is smallest and RO_XYZ is chosen; ties go to y first, then z.
  RotateOrder ChooseOrder(ConfigurableJoint& j) {
    // Bullet keeps the middle Euler angle within ±90°: give it the axis with the smallest range.
    float rx = Range(j.AngularXMotion(), j.HighAngularXLimit() - j.LowAngularXLimit());
    float ry = Range(j.AngularYMotion(), 2 * j.AngularYLimit());
    float rz = Range(j.AngularZMotion(), 2 * j.AngularZLimit());
    if (ry <= rx && ry <= rz) return RO_XYZ;
    if (rz <= rx) return RO_XZY;
    return RO_YXZ;
  }

  // Builds the joint's frame in the object's own space: x along the axis, y as near to the
  // secondary axis as a right angle allows, and z from the two.
  btTransform JointFrame(ConfigurableJoint& j) {
    Vector3 x = j.Axis().Normalized();
    // A unit vector cannot be this short, so the axis had no usable direction.
    if (x.Magnitude() < 0.5f) x = Vector3::Right();
    // Takes out the part along x: axis (1, 0, 0) with secondary (1, 1, 0) leaves (0, 1, 0).
    Vector3 y = j.SecondaryAxis() - x * Vector3::Dot(j.SecondaryAxis(), x);
    // A secondary axis parallel to x leaves nothing. Up is used in its place, or forward when x
    // itself points nearly up or down.
    if (y.Magnitude() < 1e-5f) y = std::fabs(x.y) < 0.9f ? Vector3::Up() - x * x.y : Vector3::Forward() - x * x.z;
    y = y.Normalized();
    Vector3 z = Vector3::Cross(x, y);
    // The arguments run row by row, so that x, y and z become the columns of the matrix.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    Vector3 anchor = Vector3::Scale(j.Anchor(), j.transform().LossyScale());
    return btTransform(basis, ToBt(anchor));
  }

  // Must follow SyncBody for all bodies, since the frames are computed from their poses and
  // offsets and both bodies have to be in the same world.
  void SyncJoint(ConfigurableJoint& j, double dt) {
    JointState& js = j.State();
    Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
    if (own && (!Registered(own) || !own->State().world)) own = nullptr;
    Rigidbody* connected = j.ConnectedBody();
    if (connected && (!Registered(connected) || connected->State().world != (own ? own->State().world : nullptr)))
      connected = nullptr;
    // Other bodies or a changed definition mean a new constraint, and with it a new rest pose
    // taken from where the bodies stand now.
    if (js.constraint && (js.dirty || js.own != own || js.connected != connected)) DropJoint(j);
    if (!own || own == connected) return;
    if (js.constraint && js.world != own->State().world) {
      // Its bodies were taken out of Bullet and put back (a layer change, a level unloaded under a
      // kept object): the joint comes back as it was.
      DetachJoint(j);
      js.world = own->State().world;
      js.world->AddConstraint(*js.constraint);
    }
    if (!js.constraint) {
      BodyState& os = own->State();
      btTransform frameOwn = os.comOffset.inverse() * JointFrame(j);
      btTransform worldFrame = os.body->getWorldTransform() * frameOwn;
      // A joint without a connected body hangs on Bullet's fixed body at the world origin, so its
      // parent frame is simply the world frame.
      btRigidBody* parent = connected ? connected->State().body.get() : &btTypedConstraint::getFixedBody();
      // Both frames describe the same place in the world at this moment, which makes the present
      // pose the zero of every limit and angle.
      btTransform frameParent = connected ? parent->getWorldTransform().inverse() * worldFrame : worldFrame;
      js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*parent, *os.body, frameParent, frameOwn,
                                                                       ChooseOrder(j));
      js.own = own;
      js.connected = connected;
      js.world = os.world;
      js.dirty = false;
      ApplyLimits(j);
      js.world->AddConstraint(*js.constraint);
    }
    if (js.limitsDirty) ApplyLimits(j);
    // Repeated at each step, because the target speeds depend on the current angles and
    // velocities.
    ApplyDrives(j, static_cast<float>(dt));
  }

  // Inertia of the pair about a world axis: the inverses add up, so two bodies of inertia 2 act
  // like one of 1. A body of infinite mass adds nothing, and 0 means that neither can turn.
  static float EffectiveInertia(const btRigidBody* a, const btRigidBody* b, const btVector3& axis) {
    btScalar inv = 0;
    if (a && a->getInvMass() > 0) inv += axis.dot(a->getInvInertiaTensorWorld() * axis);
    if (b && b->getInvMass() > 0) inv += axis.dot(b->getInvInertiaTensorWorld() * axis);
    return inv > 0 ? 1 / inv : 0;
  }

  // Turns the rotation drives into target speeds for Bullet's angular motors. The error and the
  // spin are both measured in the parent frame, then the wanted spin is projected onto Bullet's
  // own axes.
  void ApplyDrives(ConfigurableJoint& j, float dt) {
    JointState& js = j.State();
    auto& c = *js.constraint;
    const bool slerp = j.GetRotationDriveMode() == RotationDriveMode::Slerp;
    JointDrive drives[3] = {slerp ? j.SlerpDrive() : j.AngularXDrive(), slerp ? j.SlerpDrive() : j.AngularYZDrive(),
                            slerp ? j.SlerpDrive() : j.AngularYZDrive()};
    // A motor on a locked axis can only fight the lock: those axes are left to the lock alone.
    const ConfigurableJointMotion motions[3] = {j.AngularXMotion(), j.AngularYMotion(), j.AngularZMotion()};
    for (int i = 0; i < 3; ++i)
      if (motions[i] == ConfigurableJointMotion::Locked) drives[i] = JointDrive{};
    // Returns without waking the body, so that an undriven joint lets it fall asleep.
    if (!drives[0].Active() && !drives[1].Active() && !drives[2].Active()) {
      for (int i = 0; i < 3; ++i) c.enableMotor(3 + i, false);
      return;
    }
    btRigidBody* own = js.own->State().body.get();
    btRigidBody* parent = js.connected ? js.connected->State().body.get() : nullptr;
    btQuaternion parentFrame = (parent ? parent->getWorldTransform().getRotation() : btQuaternion::getIdentity()) *
                               c.getFrameOffsetA().getRotation();
    btQuaternion ownFrame = own->getWorldTransform().getRotation() * c.getFrameOffsetB().getRotation();
    // The own frame as seen from the parent's; it is the identity in the rest pose.
    btQuaternion rel = parentFrame.inverse() * ownFrame;
    Quaternion t = j.TargetRotation();
    btQuaternion target(t.x, t.y, t.z, t.w);
    // A quaternion of zero length cannot be normalized and is taken as "no turn".
    if (target.length2() < 1e-12f) target = btQuaternion::getIdentity();
    target.normalize();
    // The turn still to go, in the parent frame's axes, along the shorter arc.
    btQuaternion delta = target * rel.inverse();
    // q and -q are the same rotation, but a negative w gives the long way round: 350° becomes 10°
    // the other way.
    if (delta.w() < 0) delta = -delta;
    btVector3 errorVec(0, 0, 0);
    btScalar angle = delta.getAngle();
    btVector3 axis(delta.x(), delta.y(), delta.z());
    // The vector part shrinks to zero with the angle, so near the target there is no axis to
    // normalize and the error stays zero.
    if (axis.length2() > 1e-16f && angle > 1e-7f) errorVec = axis.normalized() * angle;
    btVector3 relOmega = own->getAngularVelocity() - (parent ? parent->getAngularVelocity() : btVector3(0, 0, 0));
    btVector3 omegaLocal = quatRotate(parentFrame.inverse(), relOmega);
    btVector3 desiredLocal(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      if (!drives[i].Active()) continue;
      btVector3 e(0, 0, 0);
      e[i] = 1;
      btVector3 worldAxis = quatRotate(parentFrame, e);
      float inertia = EffectiveInertia(own, parent, worldAxis);
      // Neither side can turn about this axis, so its target speed stays zero.
      if (inertia <= 0) continue;
      desiredLocal[i] = DriveTargetSpeed(drives[i], errorVec[i], omegaLocal[i], inertia, dt);
    }
    btVector3 desired = quatRotate(parentFrame, desiredLocal);
    // Refreshes the axes from the current poses; getAxis below would otherwise return those of an
    // earlier call.
    c.calculateTransforms();
    for (int i = 0; i < 3; ++i) {
      if (!drives[i].Active()) {
        c.enableMotor(3 + i, false);
        continue;
      }
      c.enableMotor(3 + i, true);
      // Bullet's motor drives its own angle, which runs opposite to the body's turn.
      c.setTargetVelocity(3 + i, -desired.dot(c.getAxis(i)));
      c.setMaxMotorForce(3 + i, drives[i].maximumForce);
    }
    own->activate(true);
  }

  // ---- step ----
  void Sync(double dt) {
    // The order matters: colliders mark bodies for rebuilding, bodies must be posed before
    // triggers and joints refer to them.
    for (Collider* c : colliders) ResolveCollider(*c);
    for (Rigidbody* rb : bodies) SyncBody(*rb, dt);
    for (Collider* c : colliders) SyncStandalone(*c);
    // Queries pass 0 and leave the joints alone, since these matter only to a step.
    if (dt > 0)
      for (ConfigurableJoint* j : joints) SyncJoint(*j, dt);
    queryDirty = true;
  }

  // Ray and contact tests go by the bounding boxes, so the boxes are refreshed after the sync and
  // before any query.
  void PrepareQueries() {
    Sync(0);
    if (!queryDirty) return;
    for (auto& [s, w] : worlds) w->world().updateAabbs();
    queryDirty = false;
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the service (a test's objects): they keep their Bullet objects but
  // leave the worlds, which go now.
  for (ConfigurableJoint* j : impl_->joints) {
    // DropJoint rather than RemoveJoint, which would erase from the list being walked. Joints go
    // first because DropJoint still touches their bodies.
    impl_->DropJoint(*j);
    j->State().system = nullptr;
  }
  for (Rigidbody* rb : impl_->bodies) {
    impl_->RemoveBodyFromWorld(*rb, true);
    rb->State().system = nullptr;
  }
  for (Collider* c : impl_->colliders) {
    impl_->RemoveStandalone(*c);
    c->State().system = nullptr;
    c->State().registered = false;
  }
  impl_->worlds.clear();
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Current().Subsystem<PhysicsSystem>(); }

void PhysicsSystem::OnSceneCreated(Scene& scene) {
  // Kept objects use the active level's world, so a persistent scene neither gets one here nor
  // resets the matrix.
  if (scene.IsPersistent()) return;
  // Every level starts from "all layers collide"; its PhysicsSettings, if any, wakes after this.
  matrix_.Reset();
  // The matrix is shared by all scenes, so objects already filed in other worlds need their masks
  // renewed too.
  MatrixChanged();
  impl_->WorldOf(scene);
}

void PhysicsSystem::OnSceneUnloaded(Scene& scene) { impl_->DropWorld(scene); }

namespace {
// Only marks the components; the next Sync takes them out and files them under the current layer,
// mask and scene.
void Refile(GameObject& o) {
  for (auto& comp : o.Components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) rb->State().layer = -1;
    if (auto* c = dynamic_cast<Collider*>(comp.get())) c->State().layer = -1;
  }
}
// A move to another scene takes the whole subtree along, whereas a layer change concerns one
// object only.
void RefileTree(GameObject& o) {
  Refile(o);
  for (Transform* child : o.transform().Children()) RefileTree(child->gameObject());
}
}  // namespace

void PhysicsSystem::OnLayerChanged(GameObject& object) { Refile(object); }

void PhysicsSystem::OnObjectMoved(GameObject& root, Scene&, Scene&) { RefileTree(root); }

void PhysicsSystem::MatrixChanged() {
  for (Rigidbody* rb : impl_->bodies) rb->State().layer = -1;
  for (Collider* c : impl_->colliders) c->State().layer = -1;
}

void PhysicsSystem::SetGravity(Vector3 g) {
  gravity_ = g;
  for (auto& [s, w] : impl_->worlds) w->world().setGravity(ToBt(g));
  // Bullet's own world-wide call passes over sleeping bodies, so each body is given the new value
  // here and woken to react to it.
  for (Rigidbody* rb : impl_->bodies) {
    impl_->ApplyGravityFlag(*rb);
    rb->State().body->activate(true);
  }
}

void PhysicsSystem::FixedStep(double dt) {
  // Written this way round so that a NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  Impl& m = *impl_;
  m.Sync(dt);
  for (auto& [s, w] : m.worlds) w->Step(dt);
  ++steps_;
  m.queryDirty = false;
  // Before the contact hooks, so that they see the transforms as this step left them.
  m.WriteBack();
  // Contacts of every world, gathered before any hook runs so that hooks cannot disturb the scan.
  for (auto& [s, w] : m.worlds) m.tracker.Scan(*w);
  m.tracker.Dispatch();
}

void PhysicsSystem::LateFrame() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  const Clock& clock = e->clock();
  // The share of a step that has built up since the last one: 0.005 of 0.02 gives 0.25, a quarter
  // of the way from the previous to the current pose. What is shown thus trails the simulation by
  // up to one step.
  float alpha = clock.fixedDeltaTime > 0 ? static_cast<float>(clock.accumulator / clock.fixedDeltaTime) : 1.0f;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (Rigidbody* rb : impl_->bodies) {
    BodyState& st = rb->State();
    if (rb->interpolation_ != RigidbodyInterpolation::Interpolate || rb->isKinematic_ || !st.havePoses) continue;
    Transform& t = rb->transform();
    if (t.Version() != st.seenVersion) continue;  // moved by hand: leave it be
    t.SetPositionAndRotation(Vector3::LerpUnclamped(st.prevPos, st.curPos, alpha),
                             Quaternion::Slerp(st.prevRot, st.curRot, alpha));
    // Marks this write as our own. SyncBody would otherwise take the blended pose for a teleport
    // and set the body back to it.
    st.seenVersion = t.Version();
  }
}

// ---- registration ----

void PhysicsSystem::AddBody(Rigidbody& body) {
  BodyState& st = body.State();
  if (st.system == this) return;
  st.system = this;
  // Nothing is built here; these flags make the next Sync build the shape and take the pose from
  // the transform.
  st.shapeDirty = true;
  st.seenValid = false;
  st.havePoses = false;
  impl_->bodies.push_back(&body);
  impl_->writeOrderDirty = true;
  // Colliders below it now belong to it.
  Impl::ForEachCollider(body.transform(), [](Collider& c) { c.State().seenValid = false; });
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
  BodyState& st = body.State();
  if (st.system != this) return;
  impl_->RemoveBodyFromWorld(body, true);
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), &body), v.end());
  impl_->writeOrderDirty = true;
  st.system = nullptr;
  for (Collider* c : impl_->colliders) {
    ColliderState& cs = c->State();
    if (cs.body == &body) {
      // The colliders outlive the body in the scene: the next Sync looks for another body above
      // them or files them as static pieces.
      cs.body = nullptr;
      cs.seenValid = false;
      cs.shapeDirty = true;
      cs.standaloneDirty = true;
    }
  }
  st.children.clear();
}

void PhysicsSystem::AddCollider(Collider& collider) {
  ColliderState& cs = collider.State();
  if (cs.registered) return;
  cs.registered = true;
  cs.system = this;
  cs.seenValid = false;
  cs.body = nullptr;
  cs.shapeDirty = true;
  cs.standaloneDirty = true;
  impl_->colliders.push_back(&collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  ColliderState& cs = collider.State();
  if (!cs.registered) return;
  impl_->RemoveStandalone(collider);
  Rigidbody* body = cs.body;
  // Cleared before the rebuild below, because GatherChildren would otherwise take this collider in
  // again.
  cs.body = nullptr;
  cs.registered = false;
  cs.system = nullptr;
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), &collider), v.end());
  if (body) {
    // The body's shape still points at this collider's: rebuild it now, before the shape goes.
    body->State().shapeDirty = true;
    // Outside a world the full rebuild can wait; pointing the body at its empty shape is enough to
    // let go of this one.
    if (body->State().world) impl_->RebuildBody(*body);
    else body->State().body->setCollisionShape(&body->State().empty);
  }
}

void PhysicsSystem::AddJoint(ConfigurableJoint& joint) {
  JointState& js = joint.State();
  if (js.system == this) return;
  js.system = this;
  // Makes the next step build the constraint, when both bodies have been filed and posed.
  js.dirty = true;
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

// Only a mark, so that several changes between two steps cost a single rebuild.
void PhysicsSystem::BodyShapeChanged(Rigidbody& body) { body.State().shapeDirty = true; }

// Acts at once instead of at the next step, and expects isKinematic_ to hold the new value
// already.
void PhysicsSystem::ApplyKinematic(Rigidbody& body) {
  BodyState& st = body.State();
  PhysicsWorld* w = st.world;
  // Bullet only switches a body cleanly out of the world; its contacts carry on across the re-add.
  std::vector<Impl::Suspended> suspended = impl_->SuspendJoints(body);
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
    // Both poses are set alike, so that Bullet sees no jump between them and derives no velocity
    // from the switch.
    st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
  }
  st.havePoses = false;
  if (w && !st.world) impl_->AddBodyToWorld(body, *w);
  impl_->ResumeJoints(body, suspended);
}

void PhysicsSystem::ApplyMassProperties(Rigidbody& body) {
  if (body.State().shapeDirty) return;  // the rebuild at the next step sets them
  impl_->ApplyMass(body);
  impl_->ApplyGravityFlag(body);
  body.State().body->activate(true);
}

// ---- queries ----

namespace {

// A handle names its collider directly unless the body is a compound; then Bullet's child index
// picks it from the list. Returns null for an object without a handle or an index outside the
// list.
Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
  if (!h) return nullptr;
  if (h->collider) return h->collider;
  if (h->children && childIndex >= 0 && childIndex < static_cast<int>(h->children->size()))
    return (*h->children)[static_cast<size_t>(childIndex)];
  return nullptr;
}

bool Accept(const btCollisionObject* o, LayerMask mask, bool hitTriggers) {
  auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
  if (!h) return false;
  if (!hitTriggers && h->kind == PhysicsHandle::Kind::Trigger) return false;
  (void)mask;
  return true;
}

RaycastHit MakeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.point = FromBt(point);
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
  // For a collider on a body this is the body's transform, not that of the child object that was
  // hit.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : (c ? &c->transform() : nullptr);
  return hit;
}

// Works in two modes: with all set it collects every hit, otherwise it keeps the nearest one in
// best.
struct RayCollector : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool hitTriggers;
  btVector3 from, to;
  float length;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The query's mask alone decides about layers here; the collision matrix plays no part.
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask.value)) return false;
    return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet reports the child's index in the triangle field.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p = from.lerp(to, r.m_hitFraction);
    RaycastHit hit = MakeHit(c, p, n, r.m_hitFraction * length);
    if (all) {
      all->push_back(hit);
      // Leaving the fraction unchanged keeps the ray at full length, so that farther objects are
      // still reported. In the other mode the ray is cut to each hit, which spares the search
      // anything behind it.
      return m_closestHitFraction;
    }
    if (!found || hit.distance < best.distance) best = hit;
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  LayerMask mask;
  bool hitTriggers;
  std::vector<Collider*>* out;
  const btCollisionObject* probe;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask.value)) return false;
    return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close; a positive distance means that the shapes
    // do not touch yet.
    if (cp.getDistance() > 0) return 0;
    // The probe can come back on either side, so the other object is found by comparison.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    int index = w0->getCollisionObject() == probe ? index1 : index0;
    // For a compound, the wrapper of the touched child sits below the top object's.
    const btCollisionObject* top = other->getCollisionObject();
    if (Collider* c = ColliderOf(top, index)) out->push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                            bool hitTriggers) {
  float len = direction.Magnitude();
  // A direction without length or a distance that is not positive finds nothing; NaN distances end
  // here too.
  if (len < 1e-6f || !(maxDistance > 0)) return false;
  impl_->PrepareQueries();
  // An infinite distance would give an end point that cannot be computed with, so the ray is
  // capped at a million units.
  float reach = std::min(maxDistance, 1e6f);
  Vector3 end = origin + direction / len * reach;
  bool found = false;
  RaycastHit best;
  // Each world is tested with the same ray and the nearest hit of all wins, so distances stay
  // comparable between worlds.
  for (auto& [s, w] : impl_->worlds) {
    RayCollector cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.length = reach;
    w->world().rayTest(cb.from, cb.to, cb);
    if (cb.found && (!found || cb.best.distance < best.distance)) {
      best = cb.best;
      found = true;
    }
  }
  if (found && hit) *hit = best;
  return found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                  bool hitTriggers) {
  std::vector<RaycastHit> out;
  float len = direction.Magnitude();
  if (len < 1e-6f || !(maxDistance > 0)) return out;
  impl_->PrepareQueries();
  float reach = std::min(maxDistance, 1e6f);
  Vector3 end = origin + direction / len * reach;
  for (auto& [s, w] : impl_->worlds) {
    RayCollector cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.length = reach;
    cb.all = &out;
    w->world().rayTest(cb.from, cb.to, cb);
  }
  // Hits at equal distance are ordered by instance id, so the result does not depend on the order
  // in which Bullet found them.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  return out;
}

namespace {
std::vector<Collider*> Overlap(std::vector<std::pair<Scene*, std::unique_ptr<PhysicsWorld>>>& worlds,
                               btCollisionShape& shape, Vector3 center, LayerMask mask, bool hitTriggers) {
  std::vector<Collider*> out;
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  for (auto& [s, w] : worlds) {
    OverlapCollector cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.out = &out;
    cb.probe = &probe;
    w->world().contactTest(&probe, cb);
  }
  // One collider can give several contact points and so appear repeatedly; sorting by id puts the
  // repeats side by side for unique and also fixes the order of the result.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask, bool hitTriggers) {
  impl_->PrepareQueries();
  // A zero or negative radius becomes a tiny sphere, which acts as a point test.
  btSphereShape shape(std::max(radius, 1e-4f));
  return Overlap(impl_->worlds, shape, center, mask, hitTriggers);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask, bool hitTriggers) {
  impl_->PrepareQueries();
  // The box stays aligned with the world axes, as Overlap gives the probe no rotation.
  btBoxShape shape(ToBt(Abs(halfExtents)));
  return Overlap(impl_->worlds, shape, center, mask, hitTriggers);
}

// ---- the facade ----

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().Raycast(origin, direction, maxDistance, &hit, mask, hitTriggers);
}
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
  // This shorter form also hits triggers.
  return PhysicsSystem::Current().Raycast(origin, direction, maxDistance, nullptr, mask, true);
}
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                   bool hitTriggers) {
  return PhysicsSystem::Current().RaycastAll(origin, direction, maxDistance, mask, hitTriggers);
}
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().OverlapSphere(center, radius, mask, hitTriggers);
}
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().OverlapBox(center, halfExtents, mask, hitTriggers);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  auto& sys = PhysicsSystem::Current();
  // Nothing to do if the pair is already as asked; this spares the refiling of every object that
  // MatrixChanged sets off.
  if (sys.matrix().Collides(layerA, layerB) == !ignore) return;
  sys.matrix().Ignore(layerA, layerB, ignore);
  sys.MatrixChanged();
}
bool GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsSystem::Current().matrix().Collides(layerA, layerB); }
Vector3 Gravity() { return PhysicsSystem::Current().Gravity(); }
void SetGravity(Vector3 g) { PhysicsSystem::Current().SetGravity(g); }

}  // namespace Physics

}  // namespace engine
