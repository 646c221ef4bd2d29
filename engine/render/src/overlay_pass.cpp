/*
 * Paints a frame's 2D content into one batch: Draw opens it, lets each layer call back into Rect
 * and Text, adds the labels through Text and closes it. Fonts and atlas textures are made on first
 * use and kept for later frames. Rect reaches the texture cache through a pointer that is set only
 * while Draw runs, so layers must paint from inside DrawScreen.
 */
#include "overlay_pass.h"

#include <algorithm>

#include "engine/core/log.h"
#include "texture.h"

namespace engine {

OverlayPass::OverlayPass() = default;
OverlayPass::~OverlayPass() = default;

Font* OverlayPass::FontFor(bool bold) {
  auto& slot = bold ? bold_ : regular_;
  // One failed load ends the attempts for both weights, so the error is logged once and not each
  // frame; a weight loaded before stays in use.
  if (!slot && !fontFailed_) {
    try {
      slot = std::make_unique<Font>(Font::DefaultPath(bold));
    } catch (const std::exception& e) {
      fontFailed_ = true;
      Log::Error(std::string(e.what()) + " (install fonts-dejavu-core): texts are not drawn");
    }
  }
  return slot.get();
}

unsigned OverlayPass::AtlasTexture(FontAtlas& a) {
  // Keyed by address, so an atlas must stay where it is; its pixels are uploaded once, and later
  // changes to them would not show.
  auto& t = atlasTextures_[&a];
  if (!t) t = std::make_unique<Texture>(a.width, a.height, a.alpha.data(), true, false);
  return t->Id();
}

void OverlayPass::Rect(const engine::Rect& full, const engine::Rect& drawn, Color color, float radius,
                       const std::string& sprite, float u0, float v0, float u1, float v1) {
  const Texture* tex = sprite.empty() ? nullptr : textures_->Get(sprite);
  batch_.Rect(full, drawn, color, radius, (tex ? *tex : textures_->White()).Id(), u0, v0, u1, v1);
}

void OverlayPass::Text(const std::string& text, float px, const engine::Rect& r, TextAnchor align, bool wrap, bool bold,
                       Color color, Color shadow) {
  if (text.empty() || px <= 0 || color.a <= 0) return;
  Font* font = FontFor(bold);
  if (!font) return;
  FontAtlas* atlas = nullptr;
  std::vector<GlyphQuad>& quads = glyphs_;
  font->Layout(text, px, r, align, wrap, &atlas, quads);
  if (!atlas || quads.empty()) return;
  const unsigned tex = AtlasTexture(*atlas);
  if (shadow.a > 0) {
    // The shadow moves by 6% of the size, at least a pixel: 14 px gives 1, 50 px gives 3. All
    // shadows go in before the letters, so none covers a neighbouring letter.
    const float d = std::max(1.0f, px * 0.06f);
    for (const GlyphQuad& q : quads)
      batch_.Glyph(q.x0 + d, q.y0 + d, q.x1 + d, q.y1 + d, q.u0, q.v0, q.u1, q.v1, shadow, tex);
  }
  for (const GlyphQuad& q : quads) batch_.Glyph(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, tex);
}

void OverlayPass::Draw(int w, int h, const std::vector<RenderLayer*>& layersIn,
                       const std::vector<GUILabelCommand>& labels, TextureCache& textures, FrameStats& stats) {
  batch_.Begin(w, h);
  width_ = w;
  height_ = h;
  textures_ = &textures;
  // The lists below are members, refilled each frame, so that a steady frame allocates nothing.
  std::vector<RenderLayer*>& layers = layers_;
  layers.assign(layersIn.begin(), layersIn.end());
  // Stable, so layers of equal order keep the order they came in.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const RenderLayer* a, const RenderLayer* b) { return a->ScreenOrder() < b->ScreenOrder(); });
  for (RenderLayer* layer : layers) layer->DrawScreen(*this);
  std::vector<const GUILabelCommand*>& sorted = labels_;
  sorted.clear();
  // The pointers refer to the caller's labels and are good for this call only.
  for (const auto& l : labels) sorted.push_back(&l);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GUILabelCommand* a, const GUILabelCommand* b) { return a->depth > b->depth; });
  // Labels are laid out on the reference screen and scaled as a fitted canvas is, so that the
  // frame-rate label is as large on a big window as on the phone.
  const float gs = GUI::ScreenScale(w, h);
  for (const GUILabelCommand* l : sorted) {
    const engine::Rect r{l->rect.x * gs, l->rect.y * gs, l->rect.width * gs, l->rect.height * gs};
    // The font size grows by the same factor as the rectangle; a shadow alpha of 0 skips the
    // shadow pass in Text.
    Text(l->text, static_cast<float>(l->style.fontSize) * gs, r, l->style.alignment, false, false, l->style.textColor,
         Color{0, 0, 0, 0});
  }
  textures_ = nullptr;
  const int calls = batch_.End();
  stats.drawCalls += calls;
}

}  // namespace engine
