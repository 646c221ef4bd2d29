#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {

Vector3 VirtualCamera::FramingPosition() const {
  return follow ? follow->transform().Position() + followOffset : transform().Position();
}

void VirtualCamera::UpdateCameraState(Vector3 up, float deltaTime) {
  Transform& t = transform();
  const Vector3 goal = FramingPosition();
  if (deltaTime < 0 || damping <= 0) {
    t.SetPosition(goal);
  } else {
    // Frame-rate independent easing: the same share of the gap is left after a second whatever
    // the frame length.
    const float k = 1.0f - std::exp(-damping * deltaTime);
    t.SetPosition(t.Position() + (goal - t.Position()) * k);
  }
  if (lookAt) {
    const Vector3 d = lookAt->transform().Position() - t.Position();
    if (d.Normalized() != Vector3{}) t.SetRotation(Quaternion::LookRotation(d, up));
  }
}

}  // namespace engine
