// ConfigurableJoint: ties the body on its object to a connected body, or to the world where the
// body stands when the joint comes into force (the next physics step after it is enabled). Each of
// the six motions (all free at first) is locked, limited or free, in the joint's frame (axis = x, secondaryAxis = y, at
// anchor). Rotational drives pull the body towards targetRotation, the rotation of the joint frame
// relative to its rest pose (identity = the pose at creation). The connected bodies do not collide.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/physics/joint_drive.h"
#include "engine/scene/component_registry.h"

namespace engine {

class Rigidbody;
struct JointState;

enum class ConfigurableJointMotion { Locked, Limited, Free };
// Slerp: slerpDrive acts on the whole rotation. XYAndZ: angularXDrive acts on the twist about the
// joint's x axis and angularYZDrive on the swing.
enum class RotationDriveMode { XYAndZ, Slerp };

template <>
struct EnumNames<ConfigurableJointMotion> {
  static std::vector<std::pair<std::string, ConfigurableJointMotion>> Values() {
    return {{"Locked", ConfigurableJointMotion::Locked},
            {"Limited", ConfigurableJointMotion::Limited},
            {"Free", ConfigurableJointMotion::Free}};
  }
};
template <>
struct EnumNames<RotationDriveMode> {
  static std::vector<std::pair<std::string, RotationDriveMode>> Values() {
    return {{"XYAndZ", RotationDriveMode::XYAndZ}, {"Slerp", RotationDriveMode::Slerp}};
  }
};

class ConfigurableJoint : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);

  // Motions: 0..2 linear x, y, z; 3..5 angular x, y, z.
  ConfigurableJointMotion AngularXMotion() const { return angularXMotion_; }
  ConfigurableJointMotion AngularYMotion() const { return angularYMotion_; }
  ConfigurableJointMotion AngularZMotion() const { return angularZMotion_; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
  void SetMotion(int axis, ConfigurableJointMotion m);
  ConfigurableJointMotion Motion(int axis) const;

  // Limits: linear distance, and degrees for the angular ones (x low/high, y and z symmetric).
  float LinearLimit() const { return linearLimit_; }
  void SetAngularXLimits(float lowDegrees, float highDegrees);
  void SetAngularYLimit(float degrees);
  void SetAngularZLimit(float degrees);

  // A quaternion as stored; one of zero length means the rest pose.
  Quaternion TargetRotation() const { return targetRotation_; }
  void SetTargetRotation(Quaternion q) { targetRotation_ = q; }
  JointDrive SlerpDrive() const { return slerpDrive_; }
  void SetSlerpDrive(JointDrive d) { slerpDrive_ = d; }
  JointDrive AngularXDrive() const { return angularXDrive_; }
  void SetAngularXDrive(JointDrive d) { angularXDrive_ = d; }
  JointDrive AngularYZDrive() const { return angularYZDrive_; }
  void SetAngularYZDrive(JointDrive d) { angularYZDrive_ = d; }
  RotationDriveMode GetRotationDriveMode() const { return rotationDriveMode_; }
  void SetRotationDriveMode(RotationDriveMode m) { rotationDriveMode_ = m; }

  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(Vector3 local);
  Vector3 Axis() const { return axis_; }
  void SetAxis(Vector3 local);
  Vector3 SecondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(Vector3 local);

  void OnEnable() override;
  void OnDisable() override;

  JointState& State() { return *state_; }

  static void Describe(ComponentType<ConfigurableJoint>& t) {
    t.Field("connectedBody", &ConfigurableJoint::connectedBody_);
    t.Field("anchor", &ConfigurableJoint::anchor_);
    t.Field("axis", &ConfigurableJoint::axis_);
    t.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_);
    t.Field("xMotion", &ConfigurableJoint::xMotion_);
    t.Field("yMotion", &ConfigurableJoint::yMotion_);
    t.Field("zMotion", &ConfigurableJoint::zMotion_);
    t.Field("angularXMotion", &ConfigurableJoint::angularXMotion_);
    t.Field("angularYMotion", &ConfigurableJoint::angularYMotion_);
    t.Field("angularZMotion", &ConfigurableJoint::angularZMotion_);
    t.Field("linearLimit", &ConfigurableJoint::linearLimit_);
    t.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_);
    t.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_);
    t.Field("angularYLimit", &ConfigurableJoint::angularYLimit_);
    t.Field("angularZLimit", &ConfigurableJoint::angularZLimit_);
    t.Field("targetRotation", &ConfigurableJoint::targetRotation_);
    t.Field("slerpDrive", &ConfigurableJoint::slerpDrive_);
    t.Field("angularXDrive", &ConfigurableJoint::angularXDrive_);
    t.Field("angularYZDrive", &ConfigurableJoint::angularYZDrive_);
    t.Field("rotationDriveMode", &ConfigurableJoint::rotationDriveMode_);
  }

  // Degrees, for the physics side.
  float LowAngularXLimit() const { return lowAngularXLimit_; }
  float HighAngularXLimit() const { return highAngularXLimit_; }
  float AngularYLimit() const { return angularYLimit_; }
  float AngularZLimit() const { return angularZLimit_; }

 private:
  void Changed();

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{};
  Vector3 axis_{1, 0, 0};
  Vector3 secondaryAxis_{0, 1, 0};
  // Every motion free by default, as the usual engine has it: a joint added at run time holds
  // nothing until its motions are locked or its drives set.
  ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
  float linearLimit_ = 0;
  float lowAngularXLimit_ = 0;
  float highAngularXLimit_ = 0;
  float angularYLimit_ = 0;
  float angularZLimit_ = 0;
  Quaternion targetRotation_ = Quaternion::Identity();
  JointDrive slerpDrive_{};
  JointDrive angularXDrive_{};
  JointDrive angularYZDrive_{};
  RotationDriveMode rotationDriveMode_ = RotationDriveMode::Slerp;
  std::unique_ptr<JointState> state_;
};

}  // namespace engine
