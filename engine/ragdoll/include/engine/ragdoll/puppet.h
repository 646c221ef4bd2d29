// Puppet: an active ragdoll that follows an animated skeleton. Its muscles pair the ragdoll's
// limbs (Rigidbody + colliders + a ConfigurableJoint to the parent limb) with the skeleton's bones
// (scene objects that an Animator poses); the first muscle is the root limb (the pelvis), which
// has no joint of its own.
//
// Mode and state (see puppet_muscle.h) can be read and set at any moment, inside contact
// callbacks too: a setter only records the wish, and the bodies are switched at the start of the
// next physics step, so nothing changes under the physics step's feet.
//   - Into kinematic: each limb starts from where it is and blends to its bone over blendTime,
//     so a switch does not snap limbs into what they touch.
//   - Into active or dead: each limb keeps the velocity it was moving with, so nothing pops.
//
// Teleport moves the whole puppet rigidly: the root limb lands where its bone will be relative
// to the new root pose, the other limbs keep their pose relative to it, and velocities keep their
// components in the root's frame.
//
// Hooks: Awake (records each limb's offset from its bone and each joint's rest rotation, so
// limbs authored on their bones follow them exactly); FixedUpdate (before each physics step:
// applies a pending mode or state, then places kinematic limbs, or sets the joints' targets and
// pulls the root limb); LateUpdate (after the frame's animation: kinematic limbs shown on their
// bones' latest pose).
//
// Active joints are driven by their twist and swing drives (a locked axis gets none), set from
// muscleSpring/muscleDamper/maxMuscleForce × the muscle's strength.
//
// The limbs collide with everything their layer collides with: put them on a layer that ignores
// the character's own collider, or a kinematic puppet pushes its own character.
//
// Scene fields: "muscles", "root" (the object whose pose Teleport takes; default this object),
// "mode", "state", "muscleSpring", "muscleDamper", "maxMuscleForce", "pinTime", "pinWeight",
// "maxPinSpeed", "blendTime".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ragdoll/puppet_muscle.h"
#include "engine/ragdoll/rigid_pose.h"

namespace engine {

template <class T>
class ComponentType;
class ConfigurableJoint;
class Rigidbody;
class Transform;

class Puppet : public Component {
 public:
  static void Describe(ComponentType<Puppet>& t);

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  PuppetMode Mode() const { return mode_; }
  void SetMode(PuppetMode mode) { mode_ = mode; }
  PuppetState State() const { return state_; }
  void SetState(PuppetState state) { state_ = state; }

  // Moves the puppet so that its root stands at (position, rotation); with moveTarget the root
  // object (and the skeleton under it) is put there too.
  void Teleport(Vector3 position, Quaternion rotation, bool moveTarget);

  // Drive of an active joint: spring (N·m per radian), damper (N·m·s per radian), maximum torque
  // (N·m), each scaled by the muscle's strength; the root limb reaches its bone's pose in about
  // pinTime seconds, at most maxPinSpeed m/s; blendTime seconds from where the limbs are to their
  // bones when the puppet turns kinematic.
  float muscleSpring = 6000.0f;
  float muscleDamper = 60.0f;
  float maxMuscleForce = 300.0f;
  float pinTime = 0.04f;
  float pinWeight = 1.0f;  // 0 lets the root limb go, 1 pulls it fully
  float maxPinSpeed = 10.0f;
  float blendTime = 0.1f;

  // Replaces the muscles from code (a puppet built at run time); the limbs' and bones' current
  // poses become the authored ones.
  void SetMuscles(std::vector<PuppetMuscle> muscles);

  // --- for tests and tools ---
  int MuscleCount() const { return static_cast<int>(limbs_.size()); }
  Rigidbody* LimbBody(int i) const;
  ConfigurableJoint* LimbJoint(int i) const;
  // Parent limb of muscle i (-1 for the root limb).
  int ParentLimb(int i) const;
  // Where limb i would stand on its bone now.
  RigidPose TargetPose(int i) const;

 private:
  struct Limb {
    Rigidbody* body = nullptr;
    ConfigurableJoint* joint = nullptr;
    Transform* bone = nullptr;
    int parent = -1;
    float strength = 1;
    RigidPose boneToLimb;        // the limb's pose in its bone's frame, as authored
    Quaternion restRelative;     // the limb's rotation in its parent limb's frame when jointed
    Quaternion jointFrame;       // the joint's axes in the limb's frame
    RigidPose previous, last;    // the last two poses a kinematic step gave it
    RigidPose blendFrom;
    // The same objects, watched: a limb, joint or bone destroyed at run time retires the puppet.
    Ref<Rigidbody> bodyAlive;
    Ref<ConfigurableJoint> jointAlive;
    Ref<GameObject> boneAlive;
  };
  // False (after logging once and letting the limbs go) when a part of the puppet is gone.
  bool PartsAlive();
  void Build();
  void ApplyConfiguration(float dt);
  void SetDrives(bool on);
  void PlaceKinematic(float dt);
  void DriveActive(float dt);
  RigidPose LimbPose(const Limb& l) const;
  Transform& RootTransform() const;

  std::vector<PuppetMuscle> muscles_;
  Ref<GameObject> root_;
  PuppetMode mode_ = PuppetMode::Active;
  PuppetState state_ = PuppetState::Alive;

  std::vector<Limb> limbs_;
  bool built_ = false;
  bool appliedKinematic_ = false;
  bool appliedDrives_ = false;
  bool configured_ = false;
  float blendElapsed_ = 0;
  bool haveKinematicMotion_ = false;
  float kinematicStep_ = 0;  // length of the step that gave the limbs their last kinematic poses
};

}  // namespace engine
