// OverlayPass: draws the interface over the 3D frame — the screen-space canvases (by sorting
// order, elements in hierarchy order, parents first), then the immediate-mode labels (higher
// depth first, so that lower depths end up on top).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/gui.h"
#include "engine/render/frame_stats.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_batch.h"

namespace engine {

class Canvas;
class Texture;
class TextureCache;
class Text;
class UIRect;

class OverlayPass {
 public:
  OverlayPass();
  ~OverlayPass();
  void Draw(int width, int height, const std::vector<Canvas*>& canvases, const std::vector<GUILabelCommand>& labels,
            TextureCache& textures, FrameStats& stats);

 private:
  void DrawText(const std::string& text, float pixelSize, const Rect& topLeftRect, TextAnchor align, bool wrap,
                bool bold, Color color, Color shadow);
  unsigned AtlasTexture(FontAtlas& atlas);
  // nullptr when the font cannot be read (one error line; texts are then not drawn).
  Font* FontFor(bool bold);

  UIBatch batch_;
  std::unique_ptr<Font> regular_, bold_;
  bool fontFailed_ = false;
  std::map<const FontAtlas*, std::unique_ptr<Texture>> atlasTextures_;
  // This frame's canvases, elements of one canvas, labels and glyphs of one text, reused.
  std::vector<Canvas*> canvases_;
  std::vector<UIRect*> elements_;
  std::vector<const GUILabelCommand*> labels_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
