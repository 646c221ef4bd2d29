// VirtualCamera: a framing camera. It holds no lens of its own; it works out where a camera
// should stand to frame its follow target (the target's position plus followOffset in world
// axes) and which way to look (at lookAt, or along its own forward axis without one), and puts
// its own object there. Its owner calls UpdateCameraState once a frame with world up and the
// frame's time; the position eases towards the framing point at `damping` per second (0: at
// once) and the rotation turns straight to the look direction. A CameraBrain copies the pose
// onto the real camera.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  Vector3 followOffset{0, 4, -8};
  float damping = 4;  // per second; 0: stand on the framing point at once
  int priority = 10;  // the brain shows the active camera of highest priority

  static void Describe(ComponentType<VirtualCamera>& t) {
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("priority", &VirtualCamera::priority);
  }

  // Moves this object towards the framing point and turns it to look, with world up `up`, over
  // deltaTime seconds (a negative deltaTime: jump straight to the framing).
  void UpdateCameraState(Vector3 up, float deltaTime);
  // Where UpdateCameraState aims to put the camera.
  Vector3 FramingPosition() const;
};

}  // namespace engine
