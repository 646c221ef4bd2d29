// MouseInput: the primary pointer (button 0: the mouse, or the first finger) as a per-frame drag.
// mouseInput is the pointer's movement in the last held frame in pixels and coasts down by
// deathRate a frame once the pointer is up; independentInput is the same movement scaled to a
// screen 1080 pixels wide and holds its last value. Presses and releases are announced to code.
#pragma once

#include "engine/core/component.h"
#include "engine/events/code_event.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class MouseInput : public engine::Component {
 public:
  // Screen width that one drag across the whole screen is worth in independentInput.
  static constexpr float kReferenceWidth = 1080;

  engine::Vector2 mouseInput{0, 0};
  engine::Vector2 independentInput{0, 0};
  float deathRate = 0.99f;
  engine::Vector2 _startPos{0, 0};
  engine::Vector2 _endPos{0, 0};
  // Raised in the frame the pointer goes down, and in the frame it goes up (in that order when
  // both happen in one frame).
  engine::CodeEvent<> OnClickStart;
  engine::CodeEvent<> OnClickEnd;

  // At start: the screen width is read once; turning the device later does not change the scale.
  void Start() override;
  // Each frame: press, release, then the drag of a held pointer or the decay of a free one.
  void Update() override;

  float WidthMultiplier() const { return widthMultiplier; }

  static void Describe(engine::ComponentType<MouseInput>& t) {
    t.Field("mouseInput", &MouseInput::mouseInput);
    t.Field("independentInput", &MouseInput::independentInput);
    t.Field("deathRate", &MouseInput::deathRate);
    t.Field("_startPos", &MouseInput::_startPos);
    t.Field("_endPos", &MouseInput::_endPos);
  }

 private:
  bool _hasLastInput = false;
  engine::Vector2 _lastInput{0, 0};
  engine::Vector2 _input{0, 0};
  float widthMultiplier = 0;
};

}  // namespace Ozk::Utils
