// Image: a coloured rectangle of the interface, optionally textured (sprite: a path under the
// assets folder) and with rounded corners, filled to a fraction (clamped to 0..1) from its left
// or bottom edge. On a world-space canvas it is a quad at its own transform, size in metres, drawn
// as a layer of the render system's world quads (engine/render/render_layer.h).
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/render/render_layer.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical };
template <>
struct EnumNames<FillMethod> {
  static const std::vector<std::pair<std::string, FillMethod>>& Values();
};

class Image : public UIRect, public RenderLayer {
 public:
  Color color = Color::White();
  std::string sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0;  // canvas units

  static void Describe(ComponentType<Image>& t);

  // Clamped to 0..1 also when a scene file wrote a value outside it.
  float fillAmount() const { return fillAmount_ < 0 ? 0.0f : (fillAmount_ > 1 ? 1.0f : fillAmount_); }
  void SetFillAmount(float v);
  void SetColor(Color c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  // Under an active, enabled world-space canvas.
  bool InWorld() const override;
  // Its quad in its transform's plane, filled as fillAmount says (nothing when empty).
  void AddWorldQuads(WorldQuadSink& sink) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
