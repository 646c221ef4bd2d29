// Canvas: the root of an interface. Screen-space canvases cover the screen and measure their
// elements in canvas units from an anchor point (the centre by default), at scale pixels per unit
// (scaleFactor, or fitted so that referenceResolution fills the screen); world-space canvases put
// their images into the 3D scene at the images' own transforms. The canvas keeps its transform's
// scale equal to its pixels per unit, so its world scale reads as that too.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
  static const std::vector<std::pair<std::string, CanvasRenderMode>>& Values();
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  float scaleFactor = 0;  // pixels per canvas unit; 0: fit referenceResolution to the screen
  Vector2 referenceResolution{720, 1280};
  int sortingOrder = 0;  // higher draws on top

  static void Describe(ComponentType<Canvas>& t);

  // Pixels per canvas unit on a screen of that size (the running engine's screen when 0).
  float Scale(int screenWidth = 0, int screenHeight = 0) const;

  // Awake, and LateUpdate of every frame (so a resized window is followed): keeps the transform's
  // scale at Scale() (screen-space canvases only).
  void Awake() override;
  void LateUpdate() override;

 private:
  void SyncTransformScale();
};

}  // namespace engine
