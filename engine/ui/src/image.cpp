/*
 * Describes Image to the component system and turns it into a quad for world-space canvases. The
 * quad's rectangle comes from position, pivot and size in the transform's own plane; the anchor, a
 * point of the screen, plays no part.
 */
#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"

namespace engine {

const std::vector<std::pair<std::string, FillMethod>>& EnumNames<FillMethod>::Values() {
  static const std::vector<std::pair<std::string, FillMethod>> v = {{"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical}};
  return v;
}

void Image::Describe(ComponentType<Image>& t) {
  DescribeRect(t);
  t.Field("color", &Image::color);
  t.Field("sprite", &Image::sprite);
  // Bound to the private field itself, so a loaded value skips SetFillAmount's clamp; the
  // fillAmount getter clamps on reading instead.
  t.Field("fillAmount", &Image::fillAmount_);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("cornerRadius", &Image::cornerRadius);
  t.Method("SetFillAmount", &Image::SetFillAmount);
  t.Method("SetAlpha", &Image::SetAlpha);
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

bool Image::InWorld() const {
  const Canvas* owner = GetCanvas();
  return owner && owner->renderMode == CanvasRenderMode::WorldSpace && owner->IsActiveAndEnabled();
}

void Image::AddWorldQuads(WorldQuadSink& sink) const {
  const float fill = Mathf::Clamp01(fillAmount());
  const Transform& t = transform();
  // With size.x 2, pivot.x 0.5 and position 0, x0 is -1; a horizontal fill of 0.25 then puts x1 at
  // -0.5.
  const float x0 = anchoredPosition.x - pivot.x * size.x;
  const float y0 = anchoredPosition.y - pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  if (fillMethod == FillMethod::Horizontal)
    x1 = x0 + size.x * fill;
  else
    y1 = y0 + size.y * fill;
  // Catches a zero fill as well as a zero or negative size.
  if (x1 <= x0 || y1 <= y0) return;
  sink.Quad(t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}), t.TransformPoint({x1, y1, 0}),
            t.TransformPoint({x0, y1, 0}), color);
}

}  // namespace engine
