/*
 * Computes the scale from canvas units to pixels and draws one canvas's images and texts through
 * an OverlayPainter. The scale is worked out on each use, not stored; Awake and LateUpdate also
 * copy it to the transform of a screen-space canvas. DrawScreen takes rectangles from
 * UIRect::ScreenRect, which measures from the bottom-left, and flips them to a top-left origin for
 * the painter.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

const std::vector<std::pair<std::string, CanvasRenderMode>>& EnumNames<CanvasRenderMode>::Values() {
  static const std::vector<std::pair<std::string, CanvasRenderMode>> v = {
      {"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}};
  return v;
}

void Canvas::Describe(ComponentType<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("scaleFactor", &Canvas::scaleFactor);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

// A positive scaleFactor wins over the fit; otherwise the smaller ratio is taken, so that the
// whole reference area fits. A 1000x2000 reference on a 500x800 screen gives min(0.5, 0.4) = 0.4.
float Canvas::Scale(int w, int h) const {
  if (scaleFactor > 0) return scaleFactor;
  if (w <= 0 || h <= 0) {
    w = Screen::Width();
    h = Screen::Height();
  }
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(static_cast<float>(w) / referenceResolution.x, static_cast<float>(h) / referenceResolution.y);
}

void Canvas::Awake() { SyncTransformScale(); }
void Canvas::LateUpdate() { SyncTransformScale(); }

void Canvas::SyncTransformScale() {
  if (renderMode != CanvasRenderMode::ScreenSpace) return;
  const float s = Scale();
  // Written only on a change, so that a steady canvas does not touch its transform each frame.
  if (transform().LocalScale() != Vector3{s, s, s}) transform().SetLocalScale({s, s, s});
}

void Canvas::DrawScreen(OverlayPainter& painter) {
  const int w = painter.Width(), h = painter.Height();
  const float fh = static_cast<float>(h);
  const float scale = Scale(w, h);
  // Parents first, inactive branches skipped; the list is kept between frames.
  gameObject().GetComponentsInChildren(elements_);
  for (UIRect* el : elements_) {
    // An element whose GetCanvas is another canvas, as under a nested one, is left to that canvas
    // and not drawn twice.
    if (!el->IsActiveAndEnabled() || el->GetCanvas() != this) continue;
    const Rect r = el->ScreenRect(w, h);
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
        // Filled to 0.25, a 200-pixel-high image keeps its lowest 50 pixels: y moves down by 150
        // and v0 is 0.75, so the call below passes v from 0.25 to 0.
        v0 = 1 - fill;
      }
      // Sprite textures are stored bottom row first: v runs up.
      painter.Rect(topLeft, drawn, c, img->cornerRadius * scale, img->sprite, 0, 1 - v0, u1, 0);
    } else if (auto* text = dynamic_cast<Text*>(el)) {
      Color c{text->color.r * tint, text->color.g * tint, text->color.b * tint, text->color.a};
      painter.Text(text->text, text->fontSize * scale, topLeft, text->alignment, text->wrap, text->bold, c,
                   text->shadowColor);
    }
  }
}

}  // namespace engine
