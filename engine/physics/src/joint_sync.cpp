// Configurable joints in Bullet: built from their frames, limits, and the drives that turn them
// towards their targets, each step.
#include "physics_system_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/joint_drive.h"

namespace engine {

using namespace physics_internal;

// Takes the body's joints out of Bullet and notes, for each, the centre-of-mass offset its frames
// were built with. The returned index marks where this body's entries begin in the shared list and
// must go to ResumeJoints. That call handles everything from the index to the end, so nested
// suspensions have to resume in reverse order.
size_t PhysicsSystem::Impl::SuspendJoints(Rigidbody& rb) {
  const size_t from = suspended.size();
  for (ConfigurableJoint* j : rb.State().joints) {
    DetachJoint(*j);
    suspended.push_back({j, rb.State().comOffset});
  }
  return from;
}

void PhysicsSystem::Impl::ResumeJoints(Rigidbody& rb, size_t from) {
  for (size_t i = from; i < suspended.size(); ++i) {
    const Suspended s = suspended[i];
    JointState& js = s.joint->State();
    if (!js.constraint) continue;
    // Constraint frames are relative to the centre of mass, so a moved centre needs them shifted.
    // With the offset going from y = 1 to y = 3, shift is -2: an anchor at object y = 5 was stored
    // as 4 and becomes 2, the same spot.
    btTransform shift = rb.State().comOffset.inverse() * s.oldCom;
    btTransform a = js.constraint->getFrameOffsetA(), b = js.constraint->getFrameOffsetB();
    // Only the end on this body is shifted; the other body's centre has not changed here.
    if (js.own == &rb) b = shift * b;
    if (js.connected == &rb) a = shift * a;
    js.constraint->setFrames(a, b);
    // With the other body elsewhere for now, the next step decides whether it comes back.
    Rigidbody* other = js.own == &rb ? js.connected : js.own;
    PhysicsWorld* w = rb.State().world;
    if (!w || (other && other->State().world != w)) continue;
    js.world = w;
    w->AddConstraint(*js.constraint);
  }
  suspended.erase(suspended.begin() + static_cast<std::ptrdiff_t>(from), suspended.end());
}

// Keeps the constraint object and both body links, so the joint can be added again as it was. A
// second call does nothing, since world is already null.
void PhysicsSystem::Impl::DetachJoint(ConfigurableJoint& j) {
  JointState& js = j.State();
  if (js.constraint && js.world) js.world->RemoveConstraint(*js.constraint);
  js.world = nullptr;
}

void PhysicsSystem::Impl::DropJoint(ConfigurableJoint& j) {
  DetachJoint(j);
  JointState& js = j.State();
  // A body the joint held still may be asleep: it must feel the loss.
  if (js.own) js.own->State().body->activate(true);
  if (js.connected) js.connected->State().body->activate(true);
  // ListOnBodies runs only once a constraint exists, so only then is there a listing to undo. It
  // finds the lists through own and connected, which is why they are cleared last.
  if (js.constraint) UnlistFromBodies(j);
  js.constraint.reset();
  js.own = nullptr;
  js.connected = nullptr;
}

void PhysicsSystem::Impl::ListOnBodies(ConfigurableJoint& j) {
  JointState& js = j.State();
  for (Rigidbody* b : {js.own, js.connected}) {
    if (!b) continue;
    std::vector<ConfigurableJoint*>& list = b->State().joints;
    // The lists stay sorted by order: a joint of order 7 goes between 5 and 9 whenever it is
    // built.
    auto at = std::upper_bound(list.begin(), list.end(), js.order, [](std::uint64_t order, ConfigurableJoint* other) {
      return order < other->State().order;
    });
    list.insert(at, &j);
  }
}

void PhysicsSystem::Impl::UnlistFromBodies(ConfigurableJoint& j) {
  JointState& js = j.State();
  for (Rigidbody* b : {js.own, js.connected}) {
    if (!b) continue;
    std::vector<ConfigurableJoint*>& list = b->State().joints;
    list.erase(std::remove(list.begin(), list.end(), &j), list.end());
  }
}

// Degrees an axis may turn, used only to compare axes in ChooseOrder.
float PhysicsSystem::Impl::Range(ConfigurableJointMotion m, float range) {
  if (m == ConfigurableJointMotion::Locked) return 0;
  if (m == ConfigurableJointMotion::Free) return 360;
  return range;
}

void PhysicsSystem::Impl::ApplyLimits(ConfigurableJoint& j) {
  auto& c = *j.State().constraint;
  c.setRotationOrder(ChooseOrder(j));
  const float rad = SIMD_PI / 180.0f;
  for (int i = 0; i < 3; ++i) {
    switch (j.Motion(i)) {
      case ConfigurableJointMotion::Locked: c.setLimit(i, 0, 0); break;
      case ConfigurableJointMotion::Limited: c.setLimit(i, -j.LinearLimit(), j.LinearLimit()); break;
      // A lower limit above the upper one is Bullet's way of marking an axis free.
      case ConfigurableJointMotion::Free: c.setLimit(i, 1, -1); break;
    }
  }
  // Bullet measures the angles the other way round from the body's turn relative to its parent.
  float lo[3] = {-j.HighAngularXLimit(), -j.AngularYLimit(), -j.AngularZLimit()};
  // X can be lopsided, so its ends swap as they change sign: -20..50 becomes -50..20.
  float hi[3] = {-j.LowAngularXLimit(), j.AngularYLimit(), j.AngularZLimit()};
  for (int i = 0; i < 3; ++i) {
    switch (j.Motion(3 + i)) {
      case ConfigurableJointMotion::Locked: c.setLimit(3 + i, 0, 0); break;
      case ConfigurableJointMotion::Limited:
        // Sorted because a reversed pair would read as a free axis: a Y limit of -30 gives lo = 30
        // and hi = -30.
        c.setLimit(3 + i, std::min(lo[i], hi[i]) * rad, std::max(lo[i], hi[i]) * rad);
        break;
      case ConfigurableJointMotion::Free: c.setLimit(3 + i, 1, -1); break;
    }
  }
  j.State().limitsDirty = false;
}

RotateOrder PhysicsSystem::Impl::ChooseOrder(ConfigurableJoint& j) {
  // Bullet keeps the middle Euler angle within ±90°: give it the axis with the smallest range.
  float rx = Range(j.AngularXMotion(), j.HighAngularXLimit() - j.LowAngularXLimit());
  float ry = Range(j.AngularYMotion(), 2 * j.AngularYLimit());
  float rz = Range(j.AngularZMotion(), 2 * j.AngularZLimit());
  // Ties go to Y, then Z. With ranges X 90, Y 360 and Z 40, the first test fails and the second
  // picks RO_XZY, with Z in the middle.
  if (ry <= rx && ry <= rz) return RO_XYZ;
  if (rz <= rx) return RO_XZY;
  return RO_YXZ;
}

btTransform PhysicsSystem::Impl::JointFrame(ConfigurableJoint& j) {
  Vector3 x = j.Axis().Normalized();
  if (x.Magnitude() < 0.5f) x = Vector3::Right();
  Vector3 y = j.SecondaryAxis() - x * Vector3::Dot(j.SecondaryAxis(), x);
  // A secondary axis parallel to x leaves nothing to build on. Up with its x part removed serves
  // instead, or forward when x lies within about 26° of vertical.
  if (y.Magnitude() < 1e-5f) y = std::fabs(x.y) < 0.9f ? Vector3::Up() - x * x.y : Vector3::Forward() - x * x.z;
  y = y.Normalized();
  Vector3 z = Vector3::Cross(x, y);
  // The constructor takes rows, so this lays x, y and z out as columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  Vector3 anchor = Vector3::Scale(j.Anchor(), j.transform().LossyScale());
  return btTransform(basis, ToBt(anchor));
}

// Brings one joint in line with its component: finds the bodies, drops a constraint that no longer
// fits, re-adds or builds one, then refreshes limits and drives.
void PhysicsSystem::Impl::SyncJoint(ConfigurableJoint& j, double dt) {
  JointState& js = j.State();
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
  if (own && (!Registered(own) || !own->State().world)) own = nullptr;
  Rigidbody* connected = j.ConnectedBody();
  if (connected && (!Registered(connected) || connected->State().world != (own ? own->State().world : nullptr)))
    connected = nullptr;
  // A constraint is tied to the two bodies it was constructed with, so a change of either end
  // means a rebuild. This comes before the early return so that a joint without its own body
  // leaves no constraint behind.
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
    btRigidBody* parent = connected ? connected->State().body.get() : &btTypedConstraint::getFixedBody();
    // Both frames come from the same world pose, so the pose at build time is the joint's zero,
    // from which limits and target rotation are measured. The fixed body sits at the identity, so
    // there the world frame serves unchanged.
    btTransform frameParent = connected ? parent->getWorldTransform().inverse() * worldFrame : worldFrame;
    js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*parent, *os.body, frameParent, frameOwn,
                                                                     ChooseOrder(j));
    js.own = own;
    js.connected = connected;
    ListOnBodies(j);
    js.world = os.world;
    js.dirty = false;
    ApplyLimits(j);
    js.world->AddConstraint(*js.constraint);
  }
  // A fresh build has already cleared the flag; this catches limits edited on a constraint that
  // was kept.
  if (js.limitsDirty) ApplyLimits(j);
  ApplyDrives(j, static_cast<float>(dt));
}

// Inertia the pair shows about a world axis: inverse inertias add, so 0.5 and 1.5 give 1 / 2 =
// 0.5. A body with no inverse mass adds nothing, and 0 means neither can be turned.
float PhysicsSystem::Impl::EffectiveInertia(const btRigidBody* a, const btRigidBody* b, const btVector3& axis) {
  btScalar inv = 0;
  if (a && a->getInvMass() > 0) inv += axis.dot(a->getInvInertiaTensorWorld() * axis);
  if (b && b->getInvMass() > 0) inv += axis.dot(b->getInvInertiaTensorWorld() * axis);
  return inv > 0 ? 1 / inv : 0;
}

void PhysicsSystem::Impl::ApplyDrives(ConfigurableJoint& j, float dt) {
  JointState& js = j.State();
  auto& c = *js.constraint;
  const bool slerp = j.GetRotationDriveMode() == RotationDriveMode::Slerp;
  JointDrive drives[3] = {slerp ? j.SlerpDrive() : j.AngularXDrive(), slerp ? j.SlerpDrive() : j.AngularYZDrive(),
                          slerp ? j.SlerpDrive() : j.AngularYZDrive()};
  // A motor on a locked axis can only fight the lock: those axes are left to the lock alone.
  const ConfigurableJointMotion motions[3] = {j.AngularXMotion(), j.AngularYMotion(), j.AngularZMotion()};
  for (int i = 0; i < 3; ++i)
    if (motions[i] == ConfigurableJointMotion::Locked) drives[i] = JointDrive{};
  // With no drive the motors go off and the wake-up at the end is skipped, so an undriven body can
  // fall asleep.
  if (!drives[0].Active() && !drives[1].Active() && !drives[2].Active()) {
    for (int i = 0; i < 3; ++i) c.enableMotor(3 + i, false);
    return;
  }
  btRigidBody* own = js.own->State().body.get();
  btRigidBody* parent = js.connected ? js.connected->State().body.get() : nullptr;
  btQuaternion parentFrame = (parent ? parent->getWorldTransform().getRotation() : btQuaternion::getIdentity()) *
                             c.getFrameOffsetA().getRotation();
  btQuaternion ownFrame = own->getWorldTransform().getRotation() * c.getFrameOffsetB().getRotation();
  // Own frame seen from the parent's; the identity in the pose the joint was built in.
  btQuaternion rel = parentFrame.inverse() * ownFrame;
  Quaternion t = j.TargetRotation();
  btQuaternion target(t.x, t.y, t.z, t.w);
  if (target.length2() < 1e-12f) target = btQuaternion::getIdentity();
  target.normalize();
  // The turn still to go, in the parent frame's axes, along the shorter arc.
  btQuaternion delta = target * rel.inverse();
  // A quaternion and its negative are the same turn: 270° one way (w about -0.71) becomes 90° the
  // other way.
  if (delta.w() < 0) delta = -delta;
  btVector3 errorVec(0, 0, 0);
  btScalar angle = delta.getAngle();
  btVector3 axis(delta.x(), delta.y(), delta.z());
  // Near zero the axis has no direction to normalize, so the error stays zero.
  if (axis.length2() > 1e-16f && angle > 1e-7f) errorVec = axis.normalized() * angle;
  btVector3 relOmega = own->getAngularVelocity() - (parent ? parent->getAngularVelocity() : btVector3(0, 0, 0));
  // Into the parent frame's axes, to match errorVec component by component.
  btVector3 omegaLocal = quatRotate(parentFrame.inverse(), relOmega);
  btVector3 desiredLocal(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    if (!drives[i].Active()) continue;
    btVector3 e(0, 0, 0);
    e[i] = 1;
    btVector3 worldAxis = quatRotate(parentFrame, e);
    float inertia = EffectiveInertia(own, parent, worldAxis);
    if (inertia <= 0) continue;
    desiredLocal[i] = DriveTargetSpeed(drives[i], errorVec[i], omegaLocal[i], inertia, dt);
  }
  // The motors act about Bullet's Euler axes, not the parent frame's, so the wanted velocity is
  // rebuilt in world space and projected on each of them.
  btVector3 desired = quatRotate(parentFrame, desiredLocal);
  // Refreshes the axes getAxis returns from the bodies' current poses.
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
  // Bullet does not solve sleeping bodies, so a driven one is kept awake for its motors to act.
  own->activate(true);
}

}  // namespace engine
