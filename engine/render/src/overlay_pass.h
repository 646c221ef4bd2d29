// OverlayPass: draws over the 3D frame — the screen layers (the interface's canvases, by their
// order), then the immediate-mode labels (higher depth first, so that lower depths end up on top),
// all in one batch, so that a run of one texture goes on from a canvas into the labels.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/gui.h"
#include "engine/render/frame_stats.h"
#include "engine/render/render_layer.h"
#include "font.h"
#include "ui_batch.h"

namespace engine {

class Texture;
class TextureCache;

class OverlayPass final : public OverlayPainter {
 public:
  OverlayPass();
  ~OverlayPass();
  void Draw(int width, int height, const std::vector<RenderLayer*>& layers, const std::vector<GUILabelCommand>& labels,
            TextureCache& textures, FrameStats& stats);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Rect(const engine::Rect& full, const engine::Rect& drawn, Color color, float radius, const std::string& sprite,
            float u0, float v0, float u1, float v1) override;
  void Text(const std::string& text, float pixelSize, const engine::Rect& topLeftRect, TextAnchor align, bool wrap,
            bool bold, Color color, Color shadow) override;

 private:
  unsigned AtlasTexture(FontAtlas& atlas);
  // nullptr when the font cannot be read (one error line; texts are then not drawn).
  Font* FontFor(bool bold);

  UIBatch batch_;
  std::unique_ptr<Font> regular_, bold_;
  bool fontFailed_ = false;
  std::map<const FontAtlas*, std::unique_ptr<Texture>> atlasTextures_;
  TextureCache* textures_ = nullptr;  // the frame's, while Draw runs
  int width_ = 0, height_ = 0;
  // This frame's layers, labels and glyphs of one text, reused.
  std::vector<RenderLayer*> layers_;
  std::vector<const GUILabelCommand*> labels_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
