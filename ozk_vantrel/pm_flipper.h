// PMFlipper: the controller of the player's character, on its root object. It reads the tap,
// clinches the ragdoll, launches it from the surface its heels stick to, spins the body into
// flips in the air and counts them, judges landings and head-first contacts, carries the
// character along slides, shows the level number, and ends the level by a win or a restart.
//
// The root carries the rigid body that flies; `_bodyT` is the object that flips (the puppet's
// animated skeleton hangs under it) and is straightened towards the root after a landing. The
// shoes (StickyShoes) tell it about the feet through the shared BoolCondition and OnAttach.
//
// Hooks: Awake (centre of mass, puppet kinematic, level text); Update (flip count, tap, spin,
// flip rotation, slide step, straightening, in that order); LateUpdate (publishes the "player"
// trace entry after every Update of the frame); OnCollisionEnter/Stay (contacts with slide-layer
// objects: head-first test, slide start, slide normal). The end of a contact changes nothing.
//
// A press of the pointer that lands on an interface button is the button's, not a tap: it and its
// release are left out of the tap, so a Restart or Pause click neither clinches nor jumps. Every
// other press and release toggles the clinch as below.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"

namespace engine {
template <class T>
class ComponentType;
class Animator;
class Collider;
class Puppet;
class Rigidbody;
class SplinePositioner;
class Text;
}  // namespace engine

namespace Ozk::Utils {
class BoolCondition;
}

namespace Ozk::Vantrel::Ragdoll {
class StickyShoes;
}

namespace Ozk::Vantrel {

class PMFlipper : public engine::Component {
 public:
  // Flip counting: armed below, counted above (dot of the body's up axis with world up).
  static constexpr float kFlipArmedBelow = 0.0f;
  static constexpr float kFlipCountedAbove = 0.8f;
  static constexpr float kStraightenRate = 5.0f;       // interpolation factor per second of game time
  static constexpr float kStraightenDoneDegrees = 0.1f;
  static constexpr float kReloadDelay = 3.0f;          // real seconds
  // Contacts.
  static constexpr float kHeadFirstDot = -0.9f;
  static constexpr float kSurvivableDot = 0.9f;
  // Slides.
  static constexpr float kSlideSpeed = 20.0f;
  static constexpr float kSlideAlignRate = 5.0f;
  static constexpr float kFollowRange = 5.0f;
  static constexpr float kFollowRate = 10.0f;
  static constexpr float kRideHeight = 0.8f;
  static constexpr double kSlideEnd = 0.98;
  static constexpr float kExitSpeed = 10.0f;
  static constexpr float kSlideCoolDown = 1.0f;  // real seconds

  static void Describe(engine::ComponentType<PMFlipper>& t);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;

  // The feet have stuck at pivot: straighten the body, puppet active.
  void FeetAttached(engine::Vector3 pivot);
  // Reloads the active level 3 s of real time later.
  void Restart();
  // Adds one to "lvl" at once, then reloads like Restart.
  void Win();
  // Limp ragdoll, frozen root; no event, no reload.
  void Die();
  void SetStruggleTrue();
  void SetStruggleFalse();
  void Rotate(engine::Quaternion ftr, engine::Quaternion ftr2);
  // The landing test against the contact's first normal.
  void CheckAngle(const engine::Collision& c);
  // A death unless the feet are attached.
  void DieQuestionMark();

  // --- read by tests and the trace ---
  bool IsClinched() const { return _isClinched; }
  bool IsSliding() const { return _sliding; }
  bool IsResetingRotation() const { return _resetingRotation; }
  bool CanSlide() const { return _canSlide; }
  float AngularVel() const { return _angularVel; }
  int Deaths() const { return deaths_; }

  engine::SceneEvent<> OnJump;
  engine::SceneEvent<> OnSlide;
  engine::SceneEvent<> OnStopSlide;
  engine::SceneEvent<> OnDeath;
  engine::SceneEvent<> OnFlip;
  engine::Ref<Ozk::Utils::BoolCondition> isFeetAttached;
  engine::LayerMask layerMask;
  engine::Vector3 jump{};
  engine::Ref<Ozk::Vantrel::Ragdoll::StickyShoes> shoes;
  engine::SceneEvent<engine::Collision> OnDidntDie;

 private:
  void ToggleClinch();
  void SlideStep();
  void DeactivateSlide();
  void ReadTap();
  void PublishTrace();
  bool Attached() const;
  engine::Transform& Body() const;

 public:
  // Serialised through Describe; public so that tests can set up a character in code.
  engine::Ref<engine::Puppet> _puppet;
  engine::Ref<engine::Rigidbody> _rb;
  bool _isClinched = false;
  engine::Ref<engine::Animator> _animator;
  float _angularVel = 0;
  float _angularLimit = 0;
  float _angularAcceleration = 0;
  float _angularDamper = 0;
  engine::Ref<engine::GameObject> _feetT;
  engine::Ref<engine::GameObject> _bodyT;
  engine::LayerMask _slideLayer;
  engine::Ref<engine::SplinePositioner> _positioner;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Text> lvltxt;

 private:
  engine::Vector3 _rotationPivot{};
  float _distance = 0;
  bool _jumpCue = false;
  bool _jumping = false;
  bool _resetingRotation = false;
  bool _grounded = false;
  bool _sliding = false;
  bool canCountFlip = false;
  engine::Quaternion _beforeSlideRotation = engine::Quaternion::Identity();
  engine::Vector3 slideNormal{};
  bool _canSlide = true;

  // A pointer press that landed on an interface button; its release is the button's too.
  bool pointerOnInterface_ = false;
  int deaths_ = 0;  // for the trace: OnDeath has run this many times in this load
};

}  // namespace Ozk::Vantrel
