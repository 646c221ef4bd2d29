// RenderLayer: what a module above render draws inside the render system's own passes, and the two
// surfaces it draws on. The interface's canvases and world-space images are such layers: their
// component types implement this, so the render system finds them among the frame's live
// components as it finds meshes and particles, and nothing has to be attached for them to draw.
// The immediate-mode labels (GUI::Label) are the engine's own and drawn by render itself, after
// every layer, with or without a canvas in the scene.
#pragma once

#include <string>

#include "engine/core/gui.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// The overlay pass's drawing, in pixels from the top-left of the frame; what is drawn stacks in the
// order it is asked for.
class OverlayPainter {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A rectangle: the quad spans `drawn` (a part of `full` when filled), corners rounded by radius
  // pixels measured on `full`, textured with the image at sprite (a path under the assets folder;
  // white when empty or unreadable); uv: the texture's part for `drawn`.
  virtual void Rect(const engine::Rect& full, const engine::Rect& drawn, Color color, float radius,
                    const std::string& sprite, float u0, float v0, float u1, float v1) = 0;
  // A text laid out inside topLeftRect (pixels from the top-left), in DejaVu Sans; a shadow of
  // alpha 0 draws none.
  virtual void Text(const std::string& text, float pixelSize, const engine::Rect& topLeftRect, TextAnchor align,
                    bool wrap, bool bold, Color color, Color shadow) = 0;

 protected:
  ~OverlayPainter() = default;
};

// The world quads pass: flat coloured quads in the 3D scene, blended, not writing depth.
class WorldQuadSink {
 public:
  // Corners in world space, in order around the quad.
  virtual void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) = 0;

 protected:
  ~WorldQuadSink() = default;
};

class RenderLayer {
 public:
  virtual ~RenderLayer() = default;

  // Asked while the render system gathers a frame's components (active and enabled ones only).
  virtual bool OnScreen() const { return false; }
  virtual bool InWorld() const { return false; }
  // Screen layers draw by this order, lower first (equal ones in the order they were gathered).
  virtual int ScreenOrder() const { return 0; }

  // In the overlay pass, after the scene and the world quads, before the labels.
  virtual void DrawScreen(OverlayPainter&) {}
  // In the world quads pass, after the meshes and before the particles (only when a camera draws).
  virtual void AddWorldQuads(WorldQuadSink&) const {}
};

}  // namespace engine
