/*
 * Collects the frame's interface into one UIBatch between Begin and End: canvases from the lowest
 * sortingOrder up, then labels from the highest depth down, since later quads cover earlier ones.
 * Canvas texts and labels both go through DrawText, which gets its font from FontFor and its
 * texture from AtlasTexture; these are made on first use and kept for the life of the pass.
 */
#include "engine/ui/overlay_pass.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

OverlayPass::OverlayPass() = default;
// Defined here, where Texture is complete: the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
OverlayPass::~OverlayPass() = default;

Font* OverlayPass::FontFor(bool bold) {
  auto& slot = bold ? bold_ : regular_;
  // One failure stops loading for both weights, so the error is logged once and not each frame; a
  // weight loaded earlier is still returned.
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
  // Keyed by the atlas's address and uploaded once: pixels changed after that would not reach the
  // texture.
  auto& t = atlasTextures_[&a];
  if (!t) t = std::make_unique<Texture>(a.width, a.height, a.alpha.data(), true, false);
  return t->Id();
}

void OverlayPass::DrawText(const std::string& text, float px, const Rect& r, TextAnchor align, bool wrap, bool bold,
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
    // The offset is 6% of the text size but at least one pixel: 40 px gives 2.4, 10 px gives 1.
    const float d = std::max(1.0f, px * 0.06f);
    // All shadows go in before the first glyph, so that no shadow darkens a neighbouring letter.
    for (const GlyphQuad& q : quads) batch_.Glyph(q.x0 + d, q.y0 + d, q.x1 + d, q.y1 + d, q.u0, q.v0, q.u1, q.v1, shadow, tex);
  }
  for (const GlyphQuad& q : quads) batch_.Glyph(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, tex);
}

void OverlayPass::Draw(int w, int h, const std::vector<Canvas*>& canvasesIn, const std::vector<GUILabelCommand>& labels,
                       TextureCache& textures, FrameStats& stats) {
  batch_.Begin(w, h);
  // The lists below are members, refilled each frame, so that a steady frame allocates nothing.
  std::vector<Canvas*>& canvases = canvases_;
  // Copied because the caller's list is const; the stable sort keeps its order among canvases of
  // equal sortingOrder.
  canvases.assign(canvasesIn.begin(), canvasesIn.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const float fh = static_cast<float>(h);
  for (Canvas* canvas : canvases) {
    const float scale = canvas->Scale(w, h);
    // Parents first, inactive branches skipped; the list is kept between frames.
    canvas->gameObject().GetComponentsInChildren(elements_);
    for (UIRect* el : elements_) {
      if (!el->IsActiveAndEnabled() || el->GetCanvas() != canvas) continue;
      const Rect r = el->ScreenRect(w, h);
      // From a bottom-left to a top-left origin: on a 1280-pixel-high screen a rectangle at y 100,
      // 50 high, starts 1130 from the top.
      const Rect topLeft{r.x, fh - r.y - r.height, r.width, r.height};
      const Button* button = el->gameObject().GetComponent<Button>();
      const float tint = button && button->IsPressed() ? 0.8f : 1.0f;
      if (auto* img = dynamic_cast<Image*>(el)) {
        Color c{img->color.r * tint, img->color.g * tint, img->color.b * tint, img->color.a};
        const float fill = Mathf::Clamp01(img->fillAmount());
        Rect drawn = topLeft;
        float u1 = 1, v0 = 0;
        if (img->fillMethod == FillMethod::Horizontal) {
          drawn.width *= fill;
          u1 = fill;
        } else {  // from the bottom edge up
          drawn.height *= fill;
          drawn.y = topLeft.y + topLeft.height - drawn.height;
          v0 = 1 - fill;
        }
        // Without a sprite, or when Get returns null, the white texture leaves just the colour c.
        const Texture* tex = img->sprite.empty() ? nullptr : textures.Get(img->sprite);
        // Sprite textures are stored bottom row first: v runs up.
        batch_.Rect(topLeft, drawn, c, img->cornerRadius * scale, (tex ? *tex : textures.White()).Id(), 0, 1 - v0, u1, 0);
      } else if (auto* text = dynamic_cast<Text*>(el)) {
        Color c{text->color.r * tint, text->color.g * tint, text->color.b * tint, text->color.a};
        DrawText(text->text, text->fontSize * scale, topLeft, text->alignment, text->wrap, text->bold, c,
                 text->shadowColor);
      }
    }
  }
  std::vector<const GUILabelCommand*>& sorted = labels_;
  sorted.clear();
  // These pointers lead into the caller's labels and are used only during this call; the clear
  // above drops last frame's first.
  for (const auto& l : labels) sorted.push_back(&l);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GUILabelCommand* a, const GUILabelCommand* b) { return a->depth > b->depth; });
  // Labels are laid out on the reference screen and scaled as a fitted canvas is, so that the
  // frame-rate label is as large on a big window as on the phone.
  const float gs = GUI::ScreenScale(w, h);
  for (const GUILabelCommand* l : sorted) {
    const Rect r{l->rect.x * gs, l->rect.y * gs, l->rect.width * gs, l->rect.height * gs};
    DrawText(l->text, static_cast<float>(l->style.fontSize) * gs, r, l->style.alignment, false, false,
             l->style.textColor, Color{0, 0, 0, 0});
  }
  const int calls = batch_.End();
  stats.drawCalls += calls;
}

}  // namespace engine
