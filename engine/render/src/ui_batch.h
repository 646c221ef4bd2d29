// UIBatch: collects interface quads in pixels from the top-left (images, glyphs) and draws them
// in the order they were added, in as few calls as the textures allow: images and glyphs sample
// different texture units, so a run breaks only where an image's texture or the font atlas
// changes (white panels and texts of one size are one call).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/gui.h"
#include "engine/math/color.h"

namespace engine {

class GLProgram;

class UIBatch {
 public:
  UIBatch();
  ~UIBatch();
  UIBatch(const UIBatch&) = delete;
  UIBatch& operator=(const UIBatch&) = delete;

  void Begin(int screenWidth, int screenHeight);
  // A rectangle; the quad spans `drawn` (a part of `full` when filled), corners rounded by radius
  // pixels measured on `full`. uv: the texture's part for `drawn`.
  void Rect(const engine::Rect& full, const engine::Rect& drawn, Color color, float radius, unsigned texture,
            float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
  // A glyph of an alpha atlas.
  void Glyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
             unsigned atlas);
  // Draws what was added; returns the draw calls made.
  int End();

 private:
  struct Vertex { float x, y, lx, ly, hw, hh, u, v, r, g, b, a, radius, alphaAtlas; };
  struct Run { unsigned image, atlas; size_t first, count; };
  // image / atlas: the texture this quad needs on its unit; 0 = any.
  void Push(const Vertex (&quad)[4], unsigned image, unsigned atlas);
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::unique_ptr<GLProgram> program_;
  unsigned vao_ = 0, vbo_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
