/*
 * Samples the pointer once a frame and turns the difference between successive held positions into
 * a drag. On a screen 540 pixels wide the multiplier is 2, so 10 pixels count as 20.
 */
#include "ozk_utils/mouse_input.h"

#include "engine/input/input_state.h"

namespace Ozk::Utils {

namespace {
engine::Vector2 Pointer() {
  const engine::Vector3 p = engine::Input::MousePosition();
  return {p.x, p.y};
}
}  // namespace

void MouseInput::Start() { widthMultiplier = kReferenceWidth / static_cast<float>(engine::Screen::Width()); }

void MouseInput::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    _startPos = Pointer();
    OnClickStart.Invoke();
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    _endPos = Pointer();
    OnClickEnd.Invoke();
  }
  if (engine::Input::GetMouseButton(0)) {
    _input = Pointer();
    if (_hasLastInput) {
      mouseInput = _input - _lastInput;
      independentInput = (_input - _lastInput) * widthMultiplier;
    } else {
      // The first held frame only stores a position; otherwise the drag would jump from where the
      // previous one ended.
      _hasLastInput = true;
    }
    _lastInput = _input;
  } else {
    _hasLastInput = false;
    mouseInput = mouseInput * deathRate;
  }
}

}  // namespace Ozk::Utils
