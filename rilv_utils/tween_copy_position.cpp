/*
 * Chases the target with two tween handles, one for position and one for rotation, which are
 * always killed and replaced as a pair.
 */
#include "rilv_utils/tween_copy_position.h"

#include "engine/tween/tween.h"

namespace Rilv::Utils {

void TweenCopyPosition::StopFollow() {
  follow = false;
  _tweener.Kill();
  _rotTweener.Kill();
}

void TweenCopyPosition::Update() {
  if (!follow) return;
  // Stays set after the first pair, so resuming after StopFollow kills the old handles again.
  if (_hasTweener) {
    _tweener.Kill();
    _rotTweener.Kill();
  } else {
    _hasTweener = true;
  }
  const engine::Transform& goal = target->transform();
  _tweener = engine::Tween::Move(transform(), goal.Position(), duration);
  _rotTweener = engine::Tween::Rotate(transform(), goal.Rotation(), duration);
}

}  // namespace Rilv::Utils
