// UIRect: the placement every interface element shares — a size and an anchored position in
// canvas units, measured from an anchor point of the screen (0..1 on each axis; the centre by
// default) to the element's pivot. Screen rectangles are in pixels from the bottom-left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

class Canvas;

class UIRect : public Component {
 public:
  Vector2 anchoredPosition{0, 0};
  Vector2 size{100, 100};
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};

  template <class T>
  static void DescribeRect(ComponentType<T>& t) {
    t.Field("anchoredPosition", &UIRect::anchoredPosition);
    t.Field("size", &UIRect::size);
    t.Field("anchor", &UIRect::anchor);
    t.Field("pivot", &UIRect::pivot);
  }

  // The canvas above this element (on it or an ancestor), or nullptr.
  Canvas* GetCanvas() const;
  // Pixels from the bottom-left of a screen of that size (the running engine's when 0).
  Rect ScreenRect(int screenWidth = 0, int screenHeight = 0) const;
  // Drawn at all: active, enabled, under a canvas.
  bool IsShown() const;
};

}  // namespace engine
