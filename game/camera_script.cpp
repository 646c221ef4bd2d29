/*
 * Moves the camera in FixedUpdate according to flags that the other methods set.
 * BeforeTargetTeleport opens a transition: it records the starting distance in mag and hangs the
 * camera on a new anchor. Update then turns the body's remaining way into the fraction distance,
 * from which FixedUpdate places the anchor. AfterTeleport sets didTeleport, which switches to the
 * flight into the entry, and Teleport clears _gonnaTeleport, which ends the transition. The calls
 * must come in that order, because entry and _secondAnchor are set only by the first.
 */
#include "game/camera_script.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"
#include "rilv_utils/time_manager.h"

using engine::GameObject;
using engine::Mathf::Clamp01;
using engine::Quaternion;
using engine::Vector3;

// Only the members listed here are registered by name; working state of a transition, such as
// midway, _secondAnchor and the flags, is left out.
void CameraScript::Describe(engine::ComponentType<CameraScript>& t) {
  t.Field("_target", &CameraScript::_target);
  t.Field("_lerpSpeed", &CameraScript::_lerpSpeed);
  t.Field("_transitLerpSpeed", &CameraScript::_transitLerpSpeed);
  t.Field("_transitLerpFactor", &CameraScript::_transitLerpFactor);
  t.Field("_offsetSize", &CameraScript::_offsetSize);
  t.Field("_flyInSpeed", &CameraScript::_flyInSpeed);
  t.Field("_targetTransform", &CameraScript::_targetTransform);
  t.Field("_targetLookTransform", &CameraScript::_targetLookTransform);
  t.Field("_tempLookT", &CameraScript::_tempLookT);
  t.Field("_brain", &CameraScript::_brain);
  t.Field("_mainVCam", &CameraScript::_mainVCam);
  t.Field("_flowerRB", &CameraScript::_flowerRB);
  t.Method("Freeze", &CameraScript::Freeze);
  t.Method("ActivateOffsetMode", &CameraScript::ActivateOffsetMode);
  t.Method("DeactivateOffsetMode", &CameraScript::DeactivateOffsetMode);
}

void CameraScript::Awake() {
  Ozk::Vantrel::PortalRagdollTransit& target = *_target;
  target.BeforeTeleport.Subscribe([this](GameObject* e) { BeforeTargetTeleport(e); });
  target.AfterTeleport.Subscribe([this](GameObject* e) { AfterTeleport(e); });
  SetOffset();
  engine::Time::SetTargetFrameRate(60);
}

// With the camera at (0, 5, -5) and the target at the origin, _offset is (0, 5, -5) and _forw is
// (0, -5, 5), the direction the camera is turned to.
void CameraScript::SetOffset() {
  const Vector3 c = transform().Position();
  const Vector3 t = _target->transform().Position();
  _offset = c - t;
  _forw = t - c;
  transform().SetForward(_forw);
}

Vector3 CameraScript::Position() const { return transform().Position(); }

void CameraScript::Update() {
  _mainVCam->UpdateCameraState(Vector3::Up(), engine::Time::DeltaTime());
  if (_gonnaTeleport && !didTeleport) {
    // Measures the share of the way already covered: mag 10 and d 4 give 0.6. A body farther off
    // than at the warning gives a negative share, -0.2 for d 12, which FixedUpdate clamps to 0.
    const float d = Vector3::Distance(_flowerRB->transform().Position(), entry->transform().Position());
    // A body that stood on the entry plane's origin at the warning has nowhere left to go.
    distance = mag > 0 ? (mag - d) / mag : 1.0f;
    lastDistance = distance;
  }
}

// The look vector keeps its length, so a farther point pulls harder: with k 0.01, a point 10 units
// away adds 0.1 of its direction to 0.99 of the present forward.
void CameraScript::EaseForward(Vector3 look, float k) {
  const Vector3 f = transform().Forward();
  transform().SetForward(f + (look - f) * k);
}

void CameraScript::FollowStep(float fdt, Vector3 goal, Vector3 lookPoint) {
  engine::Transform& t = transform();
  const Vector3 c = t.Position();
  const Vector3 look = lookPoint - c;
  // Covers a share of the gap each step, a tenth for _lerpSpeed 5 and a step of 0.02 s. The clamp
  // keeps a large product from carrying the camera past the goal.
  t.SetPosition(c + (goal - c) * Clamp01(_lerpSpeed * fdt));
  EaseForward(look, Clamp01(fdt / 3));
  // Comes last because it judges the picture from the position and forward just set.
  KeepInView(fdt);
}

void CameraScript::KeepInView(float fdt) {
  const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  engine::Rigidbody* body = _flowerRB.Get();
  if (!camera || !body) return;
  const Vector3 root = body->transform().Position();
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  if (w <= 0 || h <= 0) return;
  const Vector3 s = camera->WorldToScreenPoint(root);
  // On a 720 by 1280 screen the middle runs from x 108 to 612 and from y 448 to 1024, with y
  // counted from the bottom. A point behind the camera has no meaningful place in the picture,
  // hence the test of z.
  const bool inMiddle = s.z > 0 && s.y >= kKeepInViewLow * h && s.y <= kKeepInViewHigh * h &&
                        s.x >= kKeepInViewSide * w && s.x <= (1 - kKeepInViewSide) * w;
  Vector3 aim = root;
  // The place where the character is about to land must show above the interface at the bottom
  // of the picture; the root and that place both fit when the camera looks between them.
  Vector3 ground;
  if (LandingAhead(*body, ground)) {
    const Vector3 g = camera->WorldToScreenPoint(ground);
    // Hidden ground decides the aim even when the root is well in view; on a 1280 high screen it
    // counts as hidden below y 256. If the ground shows, only a root outside the middle still
    // causes a turn.
    if (g.z <= 0 || g.y < kKeepGroundLow * h) {
      aim = (root + ground) * 0.5f;
    } else if (inMiddle) {
      return;
    }
  } else if (inMiddle) {
    return;
  }
  // Normalized, so unlike in EaseForward the distance does not affect the rate. At a step of 0.02
  // s the turn closes 0.16 of the difference, on top of the easing already done in this step.
  const Vector3 toAim = (aim - transform().Position()).Normalized();
  const Vector3 f = transform().Forward();
  transform().SetForward(f + (toAim - f) * Clamp01(kKeepInViewTurn * fdt));
}

// Writes ground only when it returns true.
bool CameraScript::LandingAhead(const engine::Rigidbody& body, Vector3& ground) {
  // The body's free flight from where it is, in short straight pieces, to the first surface
  // that is not the character's own.
  const engine::Transform& character = body.transform();
  const Vector3 g = engine::Physics::Gravity();
  Vector3 p = character.Position(), v = body.Velocity();
  for (float t = 0; t < kLandingHorizon; t += kLandingPiece) {
    // The half-gravity term makes the piece ends exact for constant gravity: from rest at 10 units
    // per second squared, two pieces fall 0.0125 and 0.0375, together the 0.05 of a fall lasting
    // 0.1 s.
    const Vector3 next = p + v * kLandingPiece + g * (0.5f * kLandingPiece * kLandingPiece);
    const Vector3 d = next - p;
    const float length = d.Magnitude();
    // A piece of almost no length, as for a body hardly moving, has no usable direction and would
    // divide by zero.
    if (length > 1e-6f) {
      engine::Physics::RaycastAll(p, d / length, length, _landingHits, engine::LayerMask::All(), false);
      for (const engine::RaycastHit& hit : _landingHits) {
        // The path starts at the character itself, so hits on it or its children would end the
        // search at once. A hit without a transform counts as ground.
        if (hit.transform && (hit.transform == &character || hit.transform->IsChildOf(character))) continue;
        ground = hit.point;
        return true;
      }
    }
    p = next;
    v = v + g * kLandingPiece;
  }
  return false;
}

void CameraScript::FixedUpdate() {
  const float fdt = engine::Time::FixedDeltaTime();
  engine::Transform& t = transform();
  // A running transition takes precedence over the offset chase, which resumes afterwards if
  // _offsetMode is still set.
  if (_offsetMode && !_realOffsetMode && !_gonnaTeleport) {
    t.SetPosition(Vector3::MoveTowards(t.Position(), _mainVCam->transform().Position(), kChaseSpeed * fdt));
    EaseForward(_targetLookTransform->transform().Position() - t.Position(), Clamp01(0.5f * fdt));
  } else if (_gonnaTeleport && didTeleport) {
    // Constant speed, 0.4 units in a step of 0.02 s at 20 units per second, and the forward is
    // left alone. Teleport ends this mode.
    t.SetPosition(Vector3::MoveTowards(t.Position(), entry->transform().Position(), _flyInSpeed * fdt));
  } else if (_gonnaTeleport) {
    const Vector3 lookPos = _tempLookT->transform().Position();
    // Slides from midway to the entry as the character nears it: with midway 10 units in front of
    // the entry and distance 0.6, the goal is 4 units in front.
    _curMidway = midway + (lookPos - midway) * Clamp01(distance);
    const Vector3 look = lookPos - t.Position();
    engine::Transform& anchor = _secondAnchor->transform();
    anchor.SetPosition(anchor.Position() + (_curMidway - anchor.Position()) * Clamp01(_transitLerpSpeed * fdt));
    // The camera hangs on the anchor, so bringing its local position to zero draws it onto the
    // anchor while the anchor itself moves; the two motions add up.
    t.SetLocalPosition(t.LocalPosition() + (Vector3{} - t.LocalPosition()) * Clamp01(2 * fdt));
    EaseForward(look, Clamp01(fdt / 6));
  } else if (_follow) {
    FollowStep(fdt, _targetTransform->transform().Position(), _targetLookTransform->transform().Position());
  } else {
    // Frozen fixes the offset, not the place: a look target at (2, 0, 0) puts the goal at (-3, 5,
    // 0), and the camera still moves along with the target.
    const Vector3 p = _targetLookTransform->transform().Position();
    FollowStep(fdt, p + Vector3{-5, 5, 0}, p);
  }
}

void CameraScript::BeforeTargetTeleport(GameObject* e) {
  // Checked before any state changes, so a missing entry leaves the current mode as it was.
  if (!e) throw engine::MissingReferenceError("the portal's entry plane is absent");
  entry.Reset(e);
  didTeleport = false;
  _gonnaTeleport = true;
  mag = Vector3::Distance(_flowerRB->transform().Position(), e->transform().Position());
  distance = kWarningFraction;
  lastDistance = distance;
  const Vector3 ep = e->transform().Position();
  const Vector3 f = e->transform().Forward();
  const Vector3 c = transform().Position();
  // Projects the camera onto the line through the entry along its forward, dropping the sideways
  // part: entry at the origin facing (0, 0, 1) and camera at (3, 4, -10) give (0, 0, -10).
  midway = ep + f * Vector3::Dot(c - ep, f);
  _curMidway = midway;
  GameObject& anchor = GameObject::Create("CameraAnchor");
  anchor.transform().SetPosition(_curMidway);
  _secondAnchor.Reset(&anchor);
  // Must be read before the camera is hung on the anchor, or the anchor would be recorded as the
  // parent to return to.
  _lastPar.Reset(transform().Parent() ? &transform().Parent()->gameObject() : nullptr);
  transform().SetParent(&anchor.transform(), true);
  _tempLookT.Reset(e);
}

void CameraScript::AfterTeleport(GameObject*) {
  didTeleport = true;
  GameObject* parent = _lastPar.Get();
  // The camera has to leave the anchor before the anchor is destroyed below. With no recorded
  // parent it goes back to having none.
  transform().SetParent(parent ? &parent->transform() : nullptr, true);
  // The finished transition's anchor is read no more.
  if (GameObject* anchor = _secondAnchor.Get(); anchor && anchor != parent && transform().Parent() != &anchor->transform())
    engine::Destroy(anchor);
}

void CameraScript::Teleport(Vector3 position, Quaternion rotation, GameObject&, GameObject&) {
  // A call during the lockout changes nothing, so the camera cannot be carried again straight
  // after a passage.
  if (!_canTeleport) return;
  _canTeleport = false;
  // didTeleport stays true, which has no effect: it is read only together with _gonnaTeleport, and
  // the next warning resets it.
  _gonnaTeleport = false;
  transform().SetPositionAndRotation(position, rotation);
  // The delayed call may run after the camera is gone, so it holds a reference it can test instead
  // of a bare this.
  engine::Ref<CameraScript> self(this);
  Rilv::Utils::TimeManager::Instance().DoWithDelay(kLockout, [self] {
    if (CameraScript* c = self.Get()) c->_canTeleport = true;
  });
}

void CameraScript::ActivateOffsetMode() {
  if (_offsetMode) return;
  _offsetMode = true;
  _realOffsetMode = false;
}

// Switches the brain off even if offset mode was not active; movement then falls back to following
// or the frozen framing, as _follow says.
void CameraScript::DeactivateOffsetMode() {
  _brain->SwitchOff();
  _offsetMode = false;
  _realOffsetMode = false;
}
