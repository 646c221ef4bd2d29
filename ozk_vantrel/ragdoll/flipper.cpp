#include "ozk_vantrel/ragdoll/flipper.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "rilv_utils/time_manager.h"

namespace Ozk::Vantrel::Ragdoll {

namespace {
engine::Quaternion AsRotation(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

void Flipper::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Toggle();
  if (!_isClinched && _pressed) _pelvisRB->SetAngularVelocity(_angularVelocity);
}

void Flipper::Toggle() {
  if (!_isClinched) {
    _isClinched = true;
    _pressed = true;
    _leftHip->SetTargetRotation(AsRotation(_leftHipGoal0));
    _rightHip->SetTargetRotation(AsRotation(_rightHipGoal0));
    _leftKnee->SetTargetRotation(AsRotation(_leftKneeGoal0));
    _rightKnee->SetTargetRotation(AsRotation(_rightKneeGoal0));
    return;
  }
  _isClinched = false;
  // Feet that are not welded (none yet, or already let go) are nothing to destroy.
  engine::Destroy(_rightFoot.Get());
  engine::Destroy(_leftFoot.Get());
  // Each release schedules its own unlock; an earlier one may unlock after a later release.
  Rilv::Utils::TimeManager::Instance().DoWithDelay(_stickyFeetDelay, [self = engine::Ref<Flipper>(this)] {
    if (self) self->_footLock = false;
  });
  _pelvisRB->SetVelocity(_jump);
  _hipJoint->SetSlerpDrive({_hipsJointPower, 0, kReleasedHipMaxForce});
  // Four zeros: the joint takes a zero-length target as its rest orientation.
  const engine::Quaternion rest{0, 0, 0, 0};
  _leftHip->SetTargetRotation(rest);
  _rightHip->SetTargetRotation(rest);
  _leftKnee->SetTargetRotation(rest);
  _rightKnee->SetTargetRotation(rest);
}

void Flipper::StickFoot() {
  if (_footLock) return;
  auto& right = _rightFootRB->gameObject().AddComponent<engine::ConfigurableJoint>();
  _rightFoot.Reset(&right);
  LockJoint(right);
  auto& left = _leftFootRB->gameObject().AddComponent<engine::ConfigurableJoint>();
  _leftFoot.Reset(&left);
  LockJoint(left);
  _footLock = true;
}

void Flipper::LockJoint(engine::ConfigurableJoint& cj) {
  for (int axis = 0; axis < 6; ++axis) cj.SetMotion(axis, engine::ConfigurableJointMotion::Locked);
}

void Flipper::RemovePelvisJoint() {
  // A rig that is limp already (no pelvis joint) stays as it is, without a word.
  engine::ConfigurableJoint* hip = _hipJoint.Get();
  if (!hip) return;
  hipS0 = hip->SlerpDrive();
  engine::Destroy(hip);
  const engine::JointDrive none{0, 0, 0};
  for (engine::ConfigurableJoint* j : gameObject().GetComponentsInChildren<engine::ConfigurableJoint>()) {
    j->SetAngularXDrive(none);
    j->SetAngularYZDrive(none);
  }
}

void Flipper::AddJoint() {
  auto& joint = _pelvisRB->gameObject().AddComponent<engine::ConfigurableJoint>();
  _hipJoint.Reset(&joint);
  joint.SetSlerpDrive(hipS0);
}

}  // namespace Ozk::Vantrel::Ragdoll
