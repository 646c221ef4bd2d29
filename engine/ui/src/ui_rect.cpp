/*
 * Places an element on the screen from its anchor, pivot and canvas scale, looking the canvas up
 * anew on each call.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* UIRect::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect UIRect::ScreenRect(int w, int h) const {
  if (w <= 0 || h <= 0) {
    w = Screen::Width();
    h = Screen::Height();
  }
  const Canvas* c = GetCanvas();
  const float s = c ? c->Scale(w, h) : 1.0f;
  // The anchor is a fraction of the screen and is not scaled, while offsets are: width 720, anchor
  // 0.5, position 10 and scale 2 give 380, and a size of 100 with pivot 0.5 then starts at 280.
  const float px = anchor.x * static_cast<float>(w) + anchoredPosition.x * s;
  const float py = anchor.y * static_cast<float>(h) + anchoredPosition.y * s;
  return {px - pivot.x * size.x * s, py - pivot.y * size.y * s, size.x * s, size.y * s};
}

bool UIRect::IsShown() const {
  const Canvas* c = GetCanvas();
  return c && c->IsActiveAndEnabled() && IsActiveAndEnabled();
}

}  // namespace engine
