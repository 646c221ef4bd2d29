// CameraFollowerXZ: keeps its holder (usually the camera) at the offset to a target that the
// scene gives it, easing there with a time constant, and optionally turns it to face the target.
// It moves on all three axes despite the name; the easing runs on game time, so a slow motion
// slows the camera too and a paused game holds it still.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

class CameraFollowerXZ : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _target;
  float _delay = 0.5f;  // seconds: one frame covers frameTime / _delay of the remaining way
  bool _lookAtIt = false;
  engine::Vector3 _offset{};  // replaced at creation by holder - target

  // At creation: records the offset the scene set up between holder and target.
  void Awake() override;
  // Each frame, after every Update (so the character has moved and turned for this frame).
  void LateUpdate() override;

  // Scene-wired: scales the horizontal (x) and vertical (y) parts of the offset; z never changes.
  void ScaleOffset(float scaleX, float scaleY);

  // The share of the way covered in a frame of frameTime game seconds. With _delay 0 it is 1, also
  // for a frame of length 0 (0/0): the holder then sits on its goal, as in every other frame.
  static float EaseFactor(float frameTime, float delay);

  static void Describe(engine::ComponentType<CameraFollowerXZ>& t);
};

}  // namespace Rilv::Utils
