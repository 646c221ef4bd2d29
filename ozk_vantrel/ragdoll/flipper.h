// Flipper: a ragdoll that flips by driving its own configurable joints. Space toggles between a
// clinch (hips and knees driven to stored goal rotations) and a release (feet let go, the pelvis is
// thrown at a set velocity, spun at a set rate and its joint's slerp drive made a strong spring).
// StickFoot welds both feet to the world, but only once a delay of real time after the last release
// has passed; RemovePelvisJoint makes the rig limp and AddJoint gives the pelvis a hold again.
// The component sits above the rig's joints; joints and bodies are set in the scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/joint_drive.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_writer.h"

namespace Ozk::Vantrel::Ragdoll {

// Four floats as a scene file writes a goal rotation, [x, y, z, w], kept as given (not normalised).
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

class Flipper : public engine::Component {
 public:
  // Maximum force of the pelvis joint's drive after a release.
  static constexpr float kReleasedHipMaxForce = 1e6f;

  // Scene-wired: welds both feet to the world where they are, unless the feet are locked.
  void StickFoot();
  // Scene-wired: makes the rig limp: keeps the pelvis joint's slerp drive, destroys the joint and
  // clears the angular drives of every joint on the rig. Stops quietly at the first failure.
  void RemovePelvisJoint();
  // Scene-wired: a new pelvis joint against the world, with the slerp drive RemovePelvisJoint kept.
  void AddJoint();

  // Each frame: Space toggles the pose; from the first release on, the pelvis spins at
  // _angularVelocity in every frame the rig is not clinched.
  void Update() override;

  bool IsClinched() const { return _isClinched; }
  bool Pressed() const { return _pressed; }
  bool FootLock() const { return _footLock; }
  engine::JointDrive SavedHipDrive() const { return hipS0; }
  engine::ConfigurableJoint* HipJoint() const { return _hipJoint.Get(); }
  engine::ConfigurableJoint* LeftFootJoint() const { return _leftFoot.Get(); }
  engine::ConfigurableJoint* RightFootJoint() const { return _rightFoot.Get(); }

  static void Describe(engine::ComponentType<Flipper>& t) {
    t.Field("_leftKnee", &Flipper::_leftKnee);
    t.Field("_rightKnee", &Flipper::_rightKnee);
    t.Field("_leftHip", &Flipper::_leftHip);
    t.Field("_rightHip", &Flipper::_rightHip);
    t.Field("_leftFoot", &Flipper::_leftFoot);
    t.Field("_rightFoot", &Flipper::_rightFoot);
    t.Field("_hipJoint", &Flipper::_hipJoint);
    t.Field("_leftHipGoal0", &Flipper::_leftHipGoal0);
    t.Field("_rightHipGoal0", &Flipper::_rightHipGoal0);
    t.Field("_leftKneeGoal0", &Flipper::_leftKneeGoal0);
    t.Field("_rightKneeGoal0", &Flipper::_rightKneeGoal0);
    t.Field("_pelvisRB", &Flipper::_pelvisRB);
    t.Field("_rightFootRB", &Flipper::_rightFootRB);
    t.Field("_leftFootRB", &Flipper::_leftFootRB);
    t.Field("_stickyFeetDelay", &Flipper::_stickyFeetDelay);
    t.Field("_hipsJointPower", &Flipper::_hipsJointPower);
    t.Field("_footLock", &Flipper::_footLock);
    t.Field("_jump", &Flipper::_jump);
    t.Field("_angularVelocity", &Flipper::_angularVelocity);
    t.Method("AddJoint", &Flipper::AddJoint);
    t.Method("RemovePelvisJoint", &Flipper::RemovePelvisJoint);
    t.Method("StickFoot", &Flipper::StickFoot);
  }

 private:
  void Toggle();
  static void LockJoint(engine::ConfigurableJoint& cj);

  engine::Ref<engine::ConfigurableJoint> _leftKnee, _rightKnee;
  engine::Ref<engine::ConfigurableJoint> _leftHip, _rightHip;
  engine::Ref<engine::ConfigurableJoint> _leftFoot, _rightFoot;
  engine::Ref<engine::ConfigurableJoint> _hipJoint;
  Vector4 _leftHipGoal0, _rightHipGoal0, _leftKneeGoal0, _rightKneeGoal0;
  engine::Ref<engine::Rigidbody> _pelvisRB;
  engine::Ref<engine::Rigidbody> _rightFootRB, _leftFootRB;
  float _stickyFeetDelay = 1;
  float _hipsJointPower = 1000;
  bool _footLock = true;
  engine::Vector3 _jump{0, 0, 0};
  engine::Vector3 _angularVelocity{0, 0, 0};
  bool _isClinched = false;
  bool _pressed = false;
  engine::JointDrive hipS0{0, 0, 0};
};

}  // namespace Ozk::Vantrel::Ragdoll

template <>
struct engine::FieldCodec<Ozk::Vantrel::Ragdoll::Vector4> : engine::PlainCodec<Ozk::Vantrel::Ragdoll::Vector4> {
  static std::string TypeName() { return "a 4-vector"; }
  static void Read(Ozk::Vantrel::Ragdoll::Vector4& v, const nlohmann::json& j, engine::LoadContext& ctx) {
    engine::codec::ReadFloats(j, ctx, &v.x, 4, 4);
  }
  static void Write(const Ozk::Vantrel::Ragdoll::Vector4& v, std::string& out) { engine::codec::WriteFloats(&v.x, 4, out); }
};
