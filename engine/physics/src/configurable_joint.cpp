/*
 * Holds a joint's settings and marks in state_ what a change to them calls for. Motions and
 * angular limits raise limitsDirty alone, while the connected body, anchor and axes go through
 * Changed(), which raises dirty as well. The setters only record; enabling adds the joint to the
 * current physics system, and disabling or destroying it takes it out of the one it is in.
 */
#include "engine/physics/configurable_joint.h"

#include <algorithm>

#include "physics_state.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ConfigurableJoint::ConfigurableJoint() : state_(std::make_unique<JointState>()) { state_->owner = this; }

ConfigurableJoint::~ConfigurableJoint() {
  if (state_->system) state_->system->RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() { PhysicsSystem::Current().AddJoint(*this); }

void ConfigurableJoint::OnDisable() {
  if (state_->system) state_->system->RemoveJoint(*this);
}

ConfigurableJointMotion ConfigurableJoint::Motion(int axis) const {
  switch (axis) {
    case 0: return xMotion_;
    case 1: return yMotion_;
    case 2: return zMotion_;
    case 3: return angularXMotion_;
    case 4: return angularYMotion_;
    default: return angularZMotion_;
  }
}

void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion m) {
  ConfigurableJointMotion* slots[6] = {&xMotion_, &yMotion_, &zMotion_, &angularXMotion_, &angularYMotion_, &angularZMotion_};
  // An axis outside 0 to 5 is clamped to the nearest slot: 7 sets angular Z, which is also what
  // Motion(7) reads.
  ConfigurableJointMotion& slot = *slots[std::clamp(axis, 0, 5)];
  if (slot == m) return;
  slot = m;
  // Limits and the Euler order change in place; the joint keeps its rest pose.
  state_->limitsDirty = true;
}

void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
  // Both are stored as given, so either may be negative, unlike the Y and Z limits.
  lowAngularXLimit_ = lowDegrees;
  highAngularXLimit_ = highDegrees;
  state_->limitsDirty = true;
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
  // A negative limit becomes 0: -10 is stored as 0, 30 as 30.
  angularYLimit_ = std::max(degrees, 0.0f);
  state_->limitsDirty = true;
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
  angularZLimit_ = std::max(degrees, 0.0f);
  state_->limitsDirty = true;
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_.Reset(body);
  Changed();
}

void ConfigurableJoint::SetAnchor(Vector3 local) {
  anchor_ = local;
  Changed();
}

void ConfigurableJoint::SetAxis(Vector3 local) {
  axis_ = local;
  Changed();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 local) {
  secondaryAxis_ = local;
  Changed();
}

void ConfigurableJoint::Changed() {
  // Rebuilt at the next step, with the bodies where they stand then.
  state_->dirty = true;
  state_->limitsDirty = true;
}

}  // namespace engine
