// CameraBrain: sits on the real camera and drives it from the virtual cameras. Each LateUpdate,
// while it is enabled, it puts its own object at the pose of the active, enabled VirtualCamera of
// highest priority (the first found among equals). Switching it off (SetEnabled(false), or
// SwitchOff from a scene-wired event) leaves the camera where it is, to whatever else moves it.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
 public:
  static void Describe(ComponentType<CameraBrain>& t) {
    t.Method("SwitchOff", &CameraBrain::SwitchOff);
    t.Method("SwitchOn", &CameraBrain::SwitchOn);
  }

  void SwitchOff() { SetEnabled(false); }
  void SwitchOn() { SetEnabled(true); }
  // The virtual camera it shows now, or nullptr.
  VirtualCamera* LiveCamera() const;

  // Once per frame, after every Update: copies the live virtual camera's pose.
  void LateUpdate() override;
};

}  // namespace engine
