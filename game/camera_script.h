// CameraScript: the level's follow camera, which keeps the view continuous through portals.
// It follows the character smoothly, can be frozen into a fixed framing or set to chase a
// virtual camera, and when the character passes a portal it hangs itself on an anchor that
// drifts towards the portal, lets the character vanish, flies into the portal itself and is
// carried to the other side by the portal as a traveller of its own, where it picks the
// character up again.
//
// All movement happens in the physics step (FixedUpdate, one mode a step: offset chase, fly-in,
// transit approach, follow, frozen framing — the first whose condition holds); the frame update
// only refreshes the virtual camera and measures the approach. The character's traveller drives
// the transition through its BeforeTeleport and AfterTeleport events, subscribed at creation.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/events/code_event.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/portal/portal_traveller.h"
#include "engine/scene/component_registry.h"

namespace engine {
class CameraBrain;
class Rigidbody;
class Transform;
class VirtualCamera;
}  // namespace engine
namespace Ozk::Vantrel {
class PortalRagdollTransit;
}

class CameraScript : public engine::Component, public engine::PortalTraveller {
 public:
  static constexpr float kLockout = 1.0f;        // real seconds between two teleports
  static constexpr float kChaseSpeed = 18.0f;    // offset chase, units per second
  static constexpr float kFlyInSpeed = 20.0f;    // fly-in, units per second, unless the scene sets another
  static constexpr float kWarningFraction = 0.2f;  // approach fraction until the next frame measures it
  // Outside a transition the camera turns slowly towards its look point (a time constant of 3 s),
  // which is smooth while it follows but too slow where it comes out of an exit close behind the
  // character and backs away to its follow place: the character would sink out of the bottom of
  // the picture. While the character's root shows outside the middle of the picture (below
  // kKeepInViewLow of its height, above kKeepInViewHigh, or within kKeepInViewSide of either
  // edge) the camera also turns towards the root at kKeepInViewTurn per second. In steady
  // following the root stays inside that middle and nothing changes.
  static constexpr float kKeepInViewLow = 0.35f;
  static constexpr float kKeepInViewHigh = 0.8f;
  static constexpr float kKeepInViewSide = 0.15f;
  static constexpr float kKeepInViewTurn = 8.0f;
  // The same for the place where the character is about to land (its free flight over the next
  // kLandingHorizon seconds), which must show above kKeepGroundLow of the picture's height,
  // clear of the buttons at the bottom.
  static constexpr float kKeepGroundLow = 0.2f;
  static constexpr float kLandingHorizon = 1.5f;
  static constexpr float kLandingPiece = 0.05f;

  engine::Ref<Ozk::Vantrel::PortalRagdollTransit> _target;
  float _lerpSpeed = 0;
  float _transitLerpSpeed = 0;
  float _transitLerpFactor = 0;
  float _offsetSize = 2;
  // How fast the camera flies into the entry after the character has passed. A level whose
  // character comes out of the exit slower than the camera catches up sets it lower, so that the
  // camera comes out behind the character rather than at its heels.
  float _flyInSpeed = kFlyInSpeed;
  engine::Ref<engine::GameObject> _targetTransform;
  engine::Ref<engine::GameObject> _targetLookTransform;
  engine::Ref<engine::GameObject> _tempLookT;
  engine::Ref<engine::CameraBrain> _brain;
  engine::Ref<engine::VirtualCamera> _mainVCam;
  engine::Ref<engine::Rigidbody> _flowerRB;
  engine::Vector3 _offset;
  engine::Vector3 _telDiff;
  engine::Vector3 _forw;
  bool _canTeleport = true;
  bool _gonnaTeleport = false;
  bool _follow = true;
  bool _offsetMode = false;
  bool _realOffsetMode = false;
  bool didTeleport = false;
  engine::Vector3 midway;
  engine::Vector3 _curMidway;
  engine::Ref<engine::GameObject> _secondAnchor;
  engine::Ref<engine::GameObject> _lastPar;
  float distance = 0;
  float mag = 0;
  float lastDistance = 0;
  float lastDiff = 0;
  engine::Ref<engine::GameObject> entry;

  static void Describe(engine::ComponentType<CameraScript>& t);

  // At creation: subscribes to the target's teleport events, turns to face the character and
  // sets the frame-rate target to 60.
  // The subscriptions end with the camera (code events end with their subscriber).
  void Awake() override;
  // Each frame: the virtual camera's state, and the approach fraction during a transition.
  void Update() override;
  // Each physics step, before the step: one movement mode.
  void FixedUpdate() override;

  // From scene-wired events.
  void Freeze() { _follow = false; }
  void ActivateOffsetMode();
  void DeactivateOffsetMode();

  // PortalTraveller, called inside the portal's physics step.
  void Teleport(engine::Vector3 position, engine::Quaternion rotation, engine::GameObject& entry,
                engine::GameObject& exit) override;
  bool UseThreshold() const override { return true; }
  engine::Vector3 Position() const override;

 private:
  void SetOffset();
  void BeforeTargetTeleport(engine::GameObject* entry);
  void AfterTeleport(engine::GameObject* exit);
  void FollowStep(float fdt, engine::Vector3 goal, engine::Vector3 lookPoint);
  void EaseForward(engine::Vector3 look, float k);
  void KeepInView(float fdt);
  bool LandingAhead(const engine::Rigidbody& body, engine::Vector3& ground);
  std::vector<engine::RaycastHit> _landingHits;  // kept storage of LandingAhead's casts
};
