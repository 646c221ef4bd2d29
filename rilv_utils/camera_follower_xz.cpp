/*
 * Measures the offset once in Awake, then in each LateUpdate closes part of the gap to target plus
 * offset. ScaleOffset changes that stored offset, so the holder eases to the new distance.
 */
#include "rilv_utils/camera_follower_xz.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace Rilv::Utils {

void CameraFollowerXZ::Awake() { _offset = transform().Position() - _target->transform().Position(); }

float CameraFollowerXZ::EaseFactor(float frameTime, float delay) {
  if (delay <= 0) return 1.0f;
  float k = frameTime / delay;
  // With delay 0.5, a 0.02 s frame gives 0.04, while a 1 s frame gives 2 and is cut to 1 so the
  // holder cannot overshoot.
  return k < 0 ? 0.0f : (k > 1 ? 1.0f : k);
}

void CameraFollowerXZ::LateUpdate() {
  engine::Transform& target = _target->transform();
  engine::Vector3 goal = target.Position() + _offset;
  float k = EaseFactor(engine::Time::DeltaTime(), _delay);
  engine::Vector3 position = transform().Position();
  position = position + (goal - position) * k;
  transform().SetPosition(position);
  // Aims from the position just set, not from the one before the move.
  if (_lookAtIt) transform().SetForward(target.Position() - position);
}

// Factors compound: scaling by 2 twice gives 4, and a factor of 0 cannot be undone by later calls.
void CameraFollowerXZ::ScaleOffset(float scaleX, float scaleY) {
  _offset.x = _offset.x * scaleX;
  _offset.y = _offset.y * scaleY;
}

void CameraFollowerXZ::Describe(engine::ComponentType<CameraFollowerXZ>& t) {
  t.Field("_target", &CameraFollowerXZ::_target);
  t.Field("_delay", &CameraFollowerXZ::_delay);
  t.Field("_lookAtIt", &CameraFollowerXZ::_lookAtIt);
  t.Field("_offset", &CameraFollowerXZ::_offset);
  t.Method("ScaleOffset", &CameraFollowerXZ::ScaleOffset);
}

}  // namespace Rilv::Utils
