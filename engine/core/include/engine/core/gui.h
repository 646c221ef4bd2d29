// The immediate-mode interface: components draw labels during OnGUI; the renderer shows them this
// frame (and the headless runner keeps them for the trace and tests).
#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(float px, float py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

struct GUIStyle {
  Color textColor = Color::White();
  int fontSize = 16;  // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GUILabelCommand {
  // Pixels from the top-left corner of the reference screen (kReferenceWidth × kReferenceHeight,
  // the phone the game is laid out for); the renderer scales them to the real screen.
  Rect rect;
  std::string text;
  GUIStyle style;
  int depth = 0;  // lower depth draws on top
};

namespace GUI {
// The screen immediate-mode labels are laid out on; a screen of another size draws them scaled by
// ScreenScale, the factor a Canvas fitted to the same reference resolution uses.
inline constexpr float kReferenceWidth = 720, kReferenceHeight = 1280;
inline float ScreenScale(int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const float sx = static_cast<float>(width) / kReferenceWidth, sy = static_cast<float>(height) / kReferenceHeight;
  return sx < sy ? sx : sy;
}
// Depth of the labels drawn from now on in this pass.
void SetDepth(int depth);
int Depth();
void Label(Rect rect, std::string text, const GUIStyle& style = {});
// What this frame's interface pass drew.
const std::vector<GUILabelCommand>& Commands();
}  // namespace GUI

}  // namespace engine
