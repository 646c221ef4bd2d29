// Canvas: the root of an interface. Screen-space canvases cover the screen and measure their
// elements in canvas units from an anchor point (the centre by default), at scale pixels per unit
// (scaleFactor, or fitted so that referenceResolution fills the screen); world-space canvases put
// their images into the 3D scene at the images' own transforms. The canvas keeps its transform's
// scale equal to its pixels per unit, so its world scale reads as that too. A screen-space canvas
// is a layer of the render system's overlay pass (engine/render/render_layer.h).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/render_layer.h"
#include "engine/scene/component_registry.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
  static const std::vector<std::pair<std::string, CanvasRenderMode>>& Values();
};

class UIRect;

class Canvas : public Component, public RenderLayer {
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

  bool OnScreen() const override { return renderMode == CanvasRenderMode::ScreenSpace; }
  int ScreenOrder() const override { return sortingOrder; }
  // The overlay pass: its images and texts in hierarchy order, parents first (those of a nested
  // canvas are that canvas's); a held button's element darkened.
  void DrawScreen(OverlayPainter& painter) override;

 private:
  void SyncTransformScale();
  std::vector<UIRect*> elements_;  // the last drawn frame's, reused
};

}  // namespace engine
