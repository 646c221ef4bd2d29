#include "engine/ragdoll/puppet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

namespace engine {

namespace {

RigidPose WorldPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

// The joint's axes (x = axis, y = secondary axis made perpendicular) as a rotation in the limb's frame.
Quaternion JointFrame(const ConfigurableJoint& j) {
  Vector3 x = j.Axis().Normalized();
  if (x.SqrMagnitude() == 0) x = Vector3::Right();
  Vector3 y = (j.SecondaryAxis() - x * Vector3::Dot(j.SecondaryAxis(), x)).Normalized();
  if (y.SqrMagnitude() == 0) y = std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Forward();
  y = (y - x * Vector3::Dot(y, x)).Normalized();
  return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

Vector3 ClampMagnitude(Vector3 v, float max) { return Vector3::ClampMagnitude(v, max); }

}  // namespace

void Puppet::Describe(ComponentType<Puppet>& t) {
  t.Field("muscles", &Puppet::muscles_);
  t.Field("root", &Puppet::root_);
  t.Field("mode", &Puppet::mode_);
  t.Field("state", &Puppet::state_);
  t.Field("muscleSpring", &Puppet::muscleSpring);
  t.Field("muscleDamper", &Puppet::muscleDamper);
  t.Field("maxMuscleForce", &Puppet::maxMuscleForce);
  t.Field("pinTime", &Puppet::pinTime);
  t.Field("pinWeight", &Puppet::pinWeight);
  t.Field("maxPinSpeed", &Puppet::maxPinSpeed);
  t.Field("blendTime", &Puppet::blendTime);
}

void Puppet::Awake() { Build(); }

void Puppet::SetMuscles(std::vector<PuppetMuscle> muscles) {
  muscles_ = std::move(muscles);
  configured_ = false;
  if (built_) Build();
}

void Puppet::Build() {
  built_ = true;
  limbs_.clear();
  for (size_t i = 0; i < muscles_.size(); ++i) {
    const PuppetMuscle& m = muscles_[i];
    GameObject* body = m.body.Get();
    GameObject* bone = m.target.Get();
    Rigidbody* rb = body ? body->GetComponent<Rigidbody>() : nullptr;
    if (!rb || !bone) {
      Log::Error("Puppet on \"" + gameObject().Path() + "\": muscle " + std::to_string(i) +
                 (rb ? " has no target bone" : " has no limb with a Rigidbody") + "; the puppet is left out");
      limbs_.clear();
      return;
    }
    Limb l;
    l.body = rb;
    l.joint = body->GetComponent<ConfigurableJoint>();
    l.bone = &bone->transform();
    l.strength = m.strength;
    l.boneToLimb = WorldPose(*l.bone).Inverse() * WorldPose(body->transform());
    l.last = l.previous = l.blendFrom = WorldPose(body->transform());
    l.bodyAlive.Reset(rb);
    l.jointAlive.Reset(l.joint);
    l.boneAlive.Reset(bone);
    limbs_.push_back(l);
  }
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb& l = limbs_[i];
    if (!l.joint) continue;
    Rigidbody* connected = l.joint->ConnectedBody();
    for (size_t p = 0; p < limbs_.size(); ++p)
      if (p != i && limbs_[p].body == connected) l.parent = static_cast<int>(p);
    if (l.parent < 0) continue;
    l.restRelative = (limbs_[static_cast<size_t>(l.parent)].last.rotation.Inverse() * l.last.rotation).Normalized();
    l.jointFrame = JointFrame(*l.joint);
  }
}

Rigidbody* Puppet::LimbBody(int i) const { return limbs_.at(static_cast<size_t>(i)).body; }
ConfigurableJoint* Puppet::LimbJoint(int i) const { return limbs_.at(static_cast<size_t>(i)).joint; }
int Puppet::ParentLimb(int i) const { return limbs_.at(static_cast<size_t>(i)).parent; }

RigidPose Puppet::TargetPose(int i) const {
  const Limb& l = limbs_.at(static_cast<size_t>(i));
  return WorldPose(*l.bone) * l.boneToLimb;
}

RigidPose Puppet::LimbPose(const Limb& l) const {
  // A kinematic limb is where it was last put; a simulated one where the simulation has it (its
  // object may show a pose carried by a parent that was moved by hand since).
  if (l.body->IsKinematic()) return WorldPose(l.body->transform());
  return {l.body->Position(), l.body->Rotation()};
}

Transform& Puppet::RootTransform() const { return root_ ? root_->transform() : transform(); }

bool Puppet::PartsAlive() {
  for (const Limb& l : limbs_) {
    if (l.bodyAlive && l.boneAlive && (!l.joint || l.jointAlive)) continue;
    Log::Error("Puppet on \"" + gameObject().Path() + "\": a limb, joint or bone was destroyed; the puppet lets go");
    limbs_.clear();
    return false;
  }
  return true;
}

void Puppet::FixedUpdate() {
  if (limbs_.empty() || !PartsAlive()) return;
  const float dt = Time::FixedDeltaTime();
  if (!(dt > 0)) return;
  ApplyConfiguration(dt);
  if (appliedKinematic_) PlaceKinematic(dt);
  else if (appliedDrives_) DriveActive(dt);
}

void Puppet::LateUpdate() {
  // Between steps the skeleton has been animated and carried by its root; a kinematic puppet is
  // shown there at once rather than one step behind. The next step starts from the same poses.
  if (limbs_.empty() || !appliedKinematic_ || blendElapsed_ < blendTime || !PartsAlive()) return;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    const RigidPose p = TargetPose(static_cast<int>(i));
    limbs_[i].body->transform().SetPositionAndRotation(p.position, p.rotation);
  }
}

void Puppet::ApplyConfiguration(float dt) {
  const bool wantKinematic = state_ == PuppetState::Alive && mode_ == PuppetMode::Kinematic;
  const bool wantDrives = state_ == PuppetState::Alive && mode_ == PuppetMode::Active;
  if (!configured_ || wantKinematic != appliedKinematic_) {
    if (wantKinematic) {
      for (Limb& l : limbs_) {
        l.blendFrom = LimbPose(l);
        l.body->SetIsKinematic(true);
      }
      blendElapsed_ = configured_ ? 0.0f : blendTime;  // authored on their bones: nothing to blend
      haveKinematicMotion_ = false;
    } else {
      for (Limb& l : limbs_) {
        l.body->SetIsKinematic(false);
        if (configured_ && haveKinematicMotion_) {
          // Carry on with the motion the kinematic steps gave it.
          // Over the step that made it, which a change of time scale may have made unlike this one.
          const float span = kinematicStep_ > 0 ? kinematicStep_ : dt;
          l.body->SetVelocity((l.last.position - l.previous.position) / span);
          l.body->SetAngularVelocity(RotationVector(l.last.rotation * l.previous.rotation.Inverse()) / span);
        }
      }
    }
    appliedKinematic_ = wantKinematic;
  }
  if (!configured_ || wantDrives != appliedDrives_) SetDrives(wantDrives);
  configured_ = true;
}

void Puppet::SetDrives(bool on) {
  for (Limb& l : limbs_) {
    if (!l.joint || l.parent < 0) continue;
    JointDrive d;
    d.positionSpring = on ? muscleSpring * l.strength : 0.0f;
    d.positionDamper = on ? muscleDamper * l.strength : 0.0f;
    d.maximumForce = on ? maxMuscleForce * l.strength : 0.0f;
    // Twist and swing drives separately, so that an axis the joint locks (a knee's, an elbow's
    // sideways ones) gets no motor: a motor pushing on a locked axis bends the lock.
    const bool twist = l.joint->AngularXMotion() != ConfigurableJointMotion::Locked;
    const bool swing = l.joint->AngularYMotion() != ConfigurableJointMotion::Locked ||
                       l.joint->AngularZMotion() != ConfigurableJointMotion::Locked;
    l.joint->SetRotationDriveMode(RotationDriveMode::XYAndZ);
    l.joint->SetAngularXDrive(twist ? d : JointDrive{0, 0, 0});
    l.joint->SetAngularYZDrive(swing ? d : JointDrive{0, 0, 0});
  }
  appliedDrives_ = on;
}

void Puppet::PlaceKinematic(float dt) {
  blendElapsed_ += dt;
  const float w = blendTime > 0 ? std::min(1.0f, blendElapsed_ / blendTime) : 1.0f;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb& l = limbs_[i];
    const RigidPose target = TargetPose(static_cast<int>(i));
    const RigidPose pose = w < 1 ? RigidPose::Interpolate(l.blendFrom, target, w) : target;
    l.body->transform().SetPositionAndRotation(pose.position, pose.rotation);
    l.previous = haveKinematicMotion_ ? l.last : pose;
    l.last = pose;
  }
  haveKinematicMotion_ = true;
  kinematicStep_ = dt;
}

void Puppet::DriveActive(float dt) {
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb& l = limbs_[i];
    if (!l.joint || l.parent < 0) continue;
    const Quaternion parentTarget = TargetPose(l.parent).rotation;
    const Quaternion ownTarget = TargetPose(static_cast<int>(i)).rotation;
    const Quaternion desired = parentTarget.Inverse() * ownTarget;
    // The joint measures its turn in its own axes, from the pose it was created in.
    const Quaternion q = l.jointFrame.Inverse() * l.restRelative.Inverse() * desired * l.jointFrame;
    l.joint->SetTargetRotation(q.Normalized());
  }
  // The root limb is pulled to its bone by velocity, which keeps the ragdoll with the character
  // without a stiff spring.
  Limb& root = limbs_[0];
  const RigidPose target = TargetPose(0);
  const RigidPose now = LimbPose(root);
  // Asked to arrive faster than one step, it can only arrive in one step (and a pinTime of 0 from
  // a file would otherwise divide by zero and hand the solver infinite velocities).
  const float reach = std::max(pinTime, dt);
  const Vector3 v = ClampMagnitude((target.position - now.position) / reach, maxPinSpeed);
  const Vector3 w = RotationVector(target.rotation * now.rotation.Inverse()) / reach;
  root.body->AddForce((v - root.body->Velocity()) * pinWeight, ForceMode::VelocityChange);
  root.body->AddTorque((w - root.body->AngularVelocity()) * pinWeight, ForceMode::VelocityChange);
}

void Puppet::Teleport(Vector3 position, Quaternion rotation, bool moveTarget) {
  const RigidPose next{position, rotation.Normalized()};
  if (limbs_.empty() || !PartsAlive()) {
    if (moveTarget) RootTransform().SetPositionAndRotation(next.position, next.rotation);
    return;
  }
  // Where the root stands for the limbs: the root pose that would put the root limb on its bone.
  // Reading it from the limbs, not from the root object, keeps this right when the root has
  // already been moved (a portal moves the character first, then its puppet).
  const RigidPose rel = WorldPose(RootTransform()).Inverse() * TargetPose(0);
  std::vector<RigidPose> old;
  old.reserve(limbs_.size());
  for (const Limb& l : limbs_) old.push_back(LimbPose(l));
  const RigidPose move = next * (old[0] * rel.Inverse()).Inverse();
  // The root first: limbs may hang under it, and their new poses are set in the world.
  if (moveTarget) RootTransform().SetPositionAndRotation(next.position, next.rotation);
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb& l = limbs_[i];
    const RigidPose pose = move * old[i];
    const Vector3 v = l.body->Velocity(), w = l.body->AngularVelocity();
    // A teleport, not a move: a kinematic limb must not read the jump as one step's motion.
    l.body->Teleport(pose.position, pose.rotation);
    if (!l.body->IsKinematic()) {
      l.body->SetVelocity(move.rotation * v);
      l.body->SetAngularVelocity(move.rotation * w);
    }
    l.previous = move * l.previous;
    l.last = move * l.last;
    l.blendFrom = move * l.blendFrom;
  }
}

}  // namespace engine
