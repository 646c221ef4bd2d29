// Text: a string drawn in the interface inside its rectangle, in DejaVu Sans (bold by default),
// fontSize in canvas units, aligned by a TextAnchor, wrapped at word boundaries to the
// rectangle's width, with an optional drop shadow for legibility over the scene.
#pragma once

#include <string>

#include "engine/core/gui.h"
#include "engine/math/color.h"
#include "engine/ui/ui_rect.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
  static const std::vector<std::pair<std::string, TextAnchor>>& Values();
};

class Text : public UIRect {
 public:
  std::string text;
  float fontSize = 40;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = true;
  bool wrap = true;
  Color shadowColor{0, 0, 0, 0};  // alpha 0: no shadow

  static void Describe(ComponentType<Text>& t);

  void SetText(std::string s) { text = std::move(s); }
};

}  // namespace engine
