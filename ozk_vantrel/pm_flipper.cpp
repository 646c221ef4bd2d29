/*
 * Runs the player character: a tap clinches or releases it, a clinched body spins faster in the
 * air, and a release with the feet attached jumps. The root transform carries the position while
 * flips, slides and straightening turn the separate body transform. Update reads the tap first,
 * then applies spin, slide and straightening in that order, so a later step has the last word on
 * the body's rotation. Collisions start a slide along a spline or lead to death, and the slide's
 * end launches the character and blocks another slide for a cool-down. Whether the feet hold is
 * read from a shared flag that this code never writes.
 */
#include "ozk_vantrel/pm_flipper.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/frame_record.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/animator.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_positioner.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/slide.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"
#include "rilv_utils/time_manager.h"

using engine::Quaternion;
using engine::Vector3;

namespace Ozk::Vantrel {

// The quoted names are the keys scene data is matched by, so renaming a member is harmless while
// its string stays the same.
void PMFlipper::Describe(engine::ComponentType<PMFlipper>& t) {
  t.Field("OnJump", &PMFlipper::OnJump);
  t.Field("OnSlide", &PMFlipper::OnSlide);
  t.Field("OnStopSlide", &PMFlipper::OnStopSlide);
  t.Field("OnDeath", &PMFlipper::OnDeath);
  t.Field("OnFlip", &PMFlipper::OnFlip);
  t.Field("isFeetAttached", &PMFlipper::isFeetAttached);
  t.Field("layerMask", &PMFlipper::layerMask);
  t.Field("jump", &PMFlipper::jump);
  t.Field("shoes", &PMFlipper::shoes);
  t.Field("OnDidntDie", &PMFlipper::OnDidntDie);
  t.Field("_puppet", &PMFlipper::_puppet);
  t.Field("_rb", &PMFlipper::_rb);
  t.Field("_isClinched", &PMFlipper::_isClinched);
  t.Field("_animator", &PMFlipper::_animator);
  t.Field("_angularVel", &PMFlipper::_angularVel);
  t.Field("_angularLimit", &PMFlipper::_angularLimit);
  t.Field("_angularAcceleration", &PMFlipper::_angularAcceleration);
  t.Field("_angularDamper", &PMFlipper::_angularDamper);
  t.Field("_feetT", &PMFlipper::_feetT);
  t.Field("_bodyT", &PMFlipper::_bodyT);
  t.Field("_slideLayer", &PMFlipper::_slideLayer);
  t.Field("_positioner", &PMFlipper::_positioner);
  t.Field("_collider", &PMFlipper::_collider);
  t.Field("lvltxt", &PMFlipper::lvltxt);
  t.Method("FeetAttached", &PMFlipper::FeetAttached);
  t.Method("Restart", &PMFlipper::Restart);
  t.Method("Win", &PMFlipper::Win);
  t.Method("Die", &PMFlipper::Die);
  t.Method("SetStruggleTrue", &PMFlipper::SetStruggleTrue);
  t.Method("SetStruggleFalse", &PMFlipper::SetStruggleFalse);
  t.Method("CheckAngle", &PMFlipper::CheckAngle);
  t.Method("DieQuestionMark", &PMFlipper::DieQuestionMark);
  t.Method("Rotate", &PMFlipper::Rotate);
}

engine::Transform& PMFlipper::Body() const { return _bodyT->transform(); }

bool PMFlipper::Attached() const { return isFeetAttached->value; }

// The stored level counts from 0 and the label from 1: with nothing stored, "lvl" reads 0 and the
// text is "LEVEL 1".
void PMFlipper::Awake() {
  _rb->SetCenterOfMass(Vector3{0, 0, 0});
  _puppet->SetMode(engine::PuppetMode::Kinematic);
  const int n = engine::Settings::GetInt("lvl", 0) + 1;
  lvltxt->SetText("LEVEL " + std::to_string(n));
}

void PMFlipper::Update() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform& body = Body();

  // 1. Flip counting: armed once upside down, counted on coming back near upright.
  const float d = Vector3::Dot(body.Up(), Vector3::Up());
  if (d < kFlipArmedBelow) canCountFlip = true;
  // Two thresholds make one turn count once. As d goes from 1 down to -1 and back, the low one
  // arms the count and the high one spends it; a wobble around the high one alone counts nothing.
  if (d > kFlipCountedAbove && canCountFlip) {
    canCountFlip = false;
    OnFlip.Invoke();
  }

  // 2. Tap: releases before presses.
  ReadTap();

  // 3. Spin speed.
  if (Attached() || !_isClinched || _sliding) {
    // The speed fades by a factor each frame instead of dropping to zero, so a body released in
    // mid-air coasts on through step 4.
    _angularVel *= _angularDamper;
    _animator->SetBool("Spin", false);
  } else {
    _animator->SetBool("Spin", true);
    _angularVel = std::clamp(_angularVel + _angularAcceleration * dt, 0.0f, _angularLimit);
  }

  // 4. Flip rotation, per frame (not scaled by the frame time).
  if (!Attached() && !_sliding) {
    // The axis is the body's right axis in world space, so the turn is multiplied on the left.
    // Turning about that axis leaves it unchanged, which keeps the flip in one plane.
    const Quaternion r = Quaternion::AngleAxis(_angularVel, body.Right());
    body.SetRotation(r * body.Rotation());
  }

  // 5. Slide.
  if (_sliding) SlideStep();

  // 6. Straightening after a landing.
  if (_resetingRotation) {
    const Quaternion root = transform().Rotation();
    // Each frame covers a share of the remaining angle, so the rotation only approaches the
    // root's; the tolerance below ends it. Until then ToggleClinch refuses to jump.
    body.SetRotation(Quaternion::Slerp(body.Rotation(), root, kStraightenRate * dt));
    if (Quaternion::Angle(body.Rotation(), root) <= kStraightenDoneDegrees) _resetingRotation = false;
  }
}

void PMFlipper::ReadTap() {
  using engine::Input::GetKeyDown;
  using engine::Input::GetKeyUp;
  using engine::Input::GetMouseButtonDown;
  using engine::Input::GetMouseButtonUp;
  using engine::KeyCode;

  // Presses taken by a button are dropped together with their release. Dropping only one of the
  // two would leave the clinch toggled the wrong way round for the next tap.
  bool pointerUp = GetMouseButtonUp(0);
  bool pointerDown = GetMouseButtonDown(0);
  // The release of a press that an interface button took is the button's too.
  if (pointerUp && pointerOnInterface_) {
    pointerUp = false;
    pointerOnInterface_ = false;
  }
  // If the pointer is still held after an up and a down in one frame, the up belonged to an
  // earlier press and still counts; only the new press goes to the button.
  if (pointerDown && engine::Button::AnyUnderPointer()) {
    pointerDown = false;
    pointerOnInterface_ = true;
    // Pressed and released within this frame (the pointer is up at its end): a click, over.
    if (pointerUp && !engine::Input::GetMouseButton(0)) {
      pointerUp = false;
      pointerOnInterface_ = false;
    }
  }
  if (GetKeyUp(KeyCode::Space) || pointerUp) ToggleClinch();
  if (GetKeyDown(KeyCode::Space) || pointerDown) ToggleClinch();
}

// Press and release both come here, and the current state decides which one it is. A press and
// release within one frame toggle twice, so an unclinched character with attached feet can clinch
// and jump at once.
void PMFlipper::ToggleClinch() {
  if (!_isClinched) {
    _jumpCue = true;
    _isClinched = true;
    _animator->SetBool("Clinch", true);
    return;
  }
  _isClinched = false;
  _animator->SetBool("Clinch", false);
  _jumpCue = false;
  if (Attached() && !_resetingRotation && !_sliding) {
    _puppet->SetMode(engine::PuppetMode::Kinematic);
    OnJump.Invoke();
    _jumping = true;
    const engine::Transform& root = transform();
    // Replaces the velocity, so earlier motion adds nothing to the jump. A positive jump.x carries
    // the character backwards relative to the root.
    _rb->SetVelocity(root.Up() * jump.y - root.Forward() * jump.x);
  }
}

// Starts the straightening in Update. It does not set the attached flag, which must be true by
// itself before a release can jump.
void PMFlipper::FeetAttached(Vector3 pivot) {
  _resetingRotation = true;
  _grounded = true;
  _rotationPivot = pivot;
  _puppet->SetMode(engine::PuppetMode::Active);
}

void PMFlipper::Restart() {
  Rilv::Utils::TimeManager::Instance().DoWithDelay(kReloadDelay, [] {
    // The scene index is read when the delay ends, and nothing of this component is captured, so
    // the reload does not depend on it still existing.
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneBuildIndex());
  });
}

// Reloads the same scene with the stored level one higher: from 0 it stores 1, and the next Awake
// shows "LEVEL 2".
void PMFlipper::Win() {
  engine::Settings::SetInt("lvl", engine::Settings::GetInt("lvl", 0) + 1);
  Restart();
}

// Unlike DieQuestionMark, this neither raises OnDeath nor schedules a reload, and it applies even
// with the feet attached.
void PMFlipper::Die() {
  _puppet->SetState(engine::PuppetState::Dead);
  _rb->SetIsKinematic(true);
}

void PMFlipper::SetStruggleTrue() { _animator->SetBool("Struggle", true); }
void PMFlipper::SetStruggleFalse() { _animator->SetBool("Struggle", false); }
void PMFlipper::Rotate(Quaternion, Quaternion) {}

// Attached feet veto the death, so callers may report a bad contact without checking the flag
// first.
void PMFlipper::DieQuestionMark() {
  if (Attached()) return;
  ++deaths_;
  OnDeath.Invoke();
  _puppet->SetMode(engine::PuppetMode::Active);
  _rb->SetIsKinematic(true);
  Restart();
}

void PMFlipper::CheckAngle(const engine::Collision& c) {
  // Against a normal pointing straight up, an upright body gives 1, one lying flat 0 and one
  // upside down -1.
  const float d = Vector3::Dot(Body().Up(), c.GetContact(0).normal);
  if (d < kSurvivableDot) {
    DieQuestionMark();
    return;
  }
  _animator->SetBool("Struggle", true);
  OnDidntDie.Invoke(c);
}

void PMFlipper::OnCollisionEnter(const engine::Collision& c) {
  engine::GameObject* other = c.gameObject();
  if (!other || !_slideLayer.Contains(other->Layer())) return;
  const Vector3 n = c.GetContact(0).normal;
  slideNormal = n;
  // Tested before the sliding checks, so a head-first contact counts during a slide and on a used
  // slide too.
  if (Vector3::Dot(n, Body().Up()) < kHeadFirstDot) {
    DieQuestionMark();
    return;
  }
  if (_sliding || !_canSlide) return;
  Slide* s = other->GetComponent<Slide>();
  if (!s || s->_used) return;

  // Marks the slide as spent, so touching it again cannot start a second ride.
  s->_used = true;
  engine::Rigidbody& rb = (*_rb);
  rb.SetIsKinematic(true);
  rb.SetUseGravity(false);
  OnSlide.Invoke();
  _beforeSlideRotation = transform().Rotation();
  engine::SplinePositioner& positioner = (*_positioner);
  // The root is about to chase the positioner; as a child of the character it would be dragged
  // along by that very movement.
  positioner.transform().DetachFromParent();
  engine::Spline* spline = other->GetComponent<engine::Spline>();
  if (!spline) throw std::runtime_error("the slide \"" + other->Path() + "\" has no Spline");
  const engine::SplineSample p = spline->Project(transform().Position());
  // Turns the landing point into a distance so the ride starts there: a spline 40 long met at
  // percent 0.25 starts at 10.
  _distance = static_cast<float>(spline->CalculateLength()) * static_cast<float>(p.percent);
  positioner.SetSpline(spline);
  positioner.transform().SetPosition(p.position);
  positioner.SetDistance(_distance);
  _sliding = true;
}

void PMFlipper::OnCollisionStay(const engine::Collision& c) {
  engine::GameObject* other = c.gameObject();
  if (!other || !_slideLayer.Contains(other->Layer()) || c.contactCount() == 0) return;
  slideNormal = c.GetContact(0).normal;
}

void PMFlipper::SlideStep() {
  const float dt = engine::Time::DeltaTime();
  engine::SplinePositioner& positioner = (*_positioner);
  engine::Spline& spline = *positioner.GetSpline();
  engine::Transform& body = Body();
  engine::Transform& root = transform();

  _distance += kSlideSpeed * dt;
  positioner.SetDistance(_distance);
  // Progress is taken from the character's own position, not the positioner's, so the ride ends
  // when the character itself gets there, even if it trails behind.
  const engine::SplineSample p = spline.Project(root.Position());
  const Vector3 u = positioner.transform().Up();
  const Vector3 f = positioner.transform().Forward();
  // Two poses fit the slide: in a the body's up points against the travel, in b along it. The
  // nearer one is chosen, so the body rides feet first or head first as it landed.
  const Quaternion a = Quaternion::LookRotation(-u, -f);
  const Quaternion b = Quaternion::LookRotation(u, f);
  const float angleA = Quaternion::Angle(body.Rotation(), a);
  const float angleB = Quaternion::Angle(body.Rotation(), b);
  Quaternion target;
  Vector3 dir;
  if (angleA < angleB) {
    target = a;
    // The sign makes dir point along the positioner's up in either pose once aligned, so the ride
    // height lifts the character off the same side.
    dir = -body.Forward();
  } else {
    target = b;
    dir = body.Forward();
  }
  body.SetRotation(Quaternion::Lerp(body.Rotation(), target, kSlideAlignRate * dt));
  const Vector3 at = root.Position();
  const Vector3 to = positioner.transform().Position();
  if (Vector3::Distance(at, to) < kFollowRange)
    root.SetPosition(at + (to + dir * kRideHeight - at) * std::clamp(kFollowRate * dt, 0.0f, 1.0f));

  if (p.percent >= kSlideEnd) {
    engine::Log::Info("Shoot");
    // Undoes the pose's sign in the same way: once aligned, both choices point along the direction
    // of travel.
    const Vector3 v = angleA > angleB ? body.Up() : -body.Up();
    _canSlide = false;
    DeactivateSlide();
    // Set after DeactivateSlide, because the body is kinematic until that call hands it back to
    // the simulation.
    _rb->SetVelocity(v * kExitSpeed);
    _collider->SetEnabled(false);
    // The object may be destroyed before the cool-down ends, so the callback holds a reference it
    // can test rather than a bare pointer.
    engine::Ref<PMFlipper> self(this);
    Rilv::Utils::TimeManager::Instance().DoWithDelay(kSlideCoolDown, [self] {
      if (PMFlipper* me = self.Get()) {
        me->_canSlide = true;
        me->_collider->SetEnabled(true);
      }
    });
  }
}

void PMFlipper::DeactivateSlide() {
  _collider->SetEnabled(false);
  OnStopSlide.Invoke();
  _sliding = false;
  _puppet->SetMode(engine::PuppetMode::Kinematic);
  engine::Rigidbody& rb = (*_rb);
  rb.SetUseGravity(true);
  rb.SetIsKinematic(false);
}

void PMFlipper::LateUpdate() { PublishTrace(); }

namespace {
// Rewrites a trace value in place: last frame's arrays and keys are kept, so nothing is allocated.
void PutVector(nlohmann::json& slot, Vector3 v) {
  if (!slot.is_array() || slot.size() != 3) slot = nlohmann::json::array({0.0, 0.0, 0.0});
  slot[0] = v.x;
  slot[1] = v.y;
  slot[2] = v.z;
}
}  // namespace

void PMFlipper::PublishTrace() {
  nlohmann::json* out = engine::Trace::Reuse("player");
  if (!out) return;
  const engine::Transform& root = transform();
  const Vector3 p = root.Position();
  engine::Rigidbody* rb = _rb.Get();
  const Vector3 v = rb ? rb->Velocity() : Vector3{};
  const engine::GameObject* bodyObject = _bodyT.Get();
  const Vector3 up = bodyObject ? bodyObject->transform().Up() : root.Up();
  const Ozk::Utils::BoolCondition* flag = isFeetAttached.Get();
  const engine::Puppet* puppet = _puppet.Get();
  // Covers both ways to die: DieQuestionMark raises the counter, while Die only sets the puppet's
  // state.
  const bool dead = deaths_ > 0 || (puppet && puppet->State() == engine::PuppetState::Dead);
  nlohmann::json& player = *out;
  if (!player.is_object()) player = nlohmann::json::object();
  PutVector(player["position"], p);
  PutVector(player["velocity"], v);
  PutVector(player["up"], up);
  player["attached"] = flag && flag->value;
  player["clinched"] = _isClinched;
  player["sliding"] = _sliding;
  player["dead"] = dead;
}

}  // namespace Ozk::Vantrel
