/*
 * Gives Text's fields and the TextAnchor values their names for the component system; it draws
 * nothing, and the canvas drawing code reads the fields afresh each time.
 */
#include "engine/ui/text.h"

namespace engine {

// Built on the first call and shared from then on, so the returned reference stays valid between
// calls.
const std::vector<std::pair<std::string, TextAnchor>>& EnumNames<TextAnchor>::Values() {
  static const std::vector<std::pair<std::string, TextAnchor>> v = {
      {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
  return v;
}

void Text::Describe(ComponentType<Text>& t) {
  // Adds the four placement fields that Text inherits from UIRect, ahead of its own.
  DescribeRect(t);
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("shadowColor", &Text::shadowColor);
  t.Method("SetText", &Text::SetText);
}

}  // namespace engine
