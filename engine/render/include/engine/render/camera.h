// Camera: the view the frame is drawn from — a perspective with a vertical field of view in
// degrees, near and far planes, and what fills the background (a vertical sky gradient from
// skyTopColor down to backgroundColor, or backgroundColor alone). The main camera is the first
// active, enabled Camera on an object tagged "MainCamera", or else the first active camera.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

enum class CameraClearFlags { Sky, SolidColor };
template <>
struct EnumNames<CameraClearFlags> {
  static const std::vector<std::pair<std::string, CameraClearFlags>>& Values();
};

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 500;
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Color backgroundColor{0.78f, 0.90f, 0.98f, 1};  // the horizon, or the whole background
  Color skyTopColor{0.33f, 0.62f, 0.96f, 1};
  // Distance over which far objects fade into the horizon colour (0: no fog).
  float fogDistance = 160;

  static void Describe(ComponentType<Camera>& t);

  static Camera* main();

  // A world point in screen pixels from the bottom-left (z: distance in front of the camera)
  // for a screen of the given size (the running engine's screen when 0).
  Vector3 WorldToScreenPoint(Vector3 world, int screenWidth = 0, int screenHeight = 0) const;
};

}  // namespace engine
