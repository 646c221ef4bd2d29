/*
 * A press fixes the base at the touch point, and each later frame measures the stick against it
 * until the release. Both positions go through the same pixel-to-canvas conversion, so _diff is in
 * canvas units.
 */
#include "ozk_utils/touch_stick.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"

namespace Ozk::Utils {

namespace {
engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }
}  // namespace

void TouchStick::Awake() {
  _halfWidth = static_cast<float>(engine::Screen::Width()) * 0.5f;
  _halfHeight = static_cast<float>(engine::Screen::Height()) * 0.5f;
}

void TouchStick::Start() { Activate(false); }

void TouchStick::Begin() {
  Activate(true);
  _base->anchoredPosition = XY(MousePosToCanvasPos(engine::Input::MousePosition()));
  // _diff is not yet updated here, so handlers still see the offset of the previous drag.
  OnBegin.Invoke();
}

void TouchStick::End() {
  Activate(false);
  OnEnd.Invoke();
}

void TouchStick::Activate(bool inpt) {
  _base->gameObject().SetActive(inpt);
  _stick->gameObject().SetActive(inpt);
  _active = inpt;
}

engine::Vector3 TouchStick::MousePosToCanvasPos(engine::Vector3 input) const {
  const engine::Vector3 scale = _canvas->transform().LossyScale();
  // With a half width of 540 and a scale of 2, pixel 740 becomes (740 - 540) / 2 = 100.
  return {(input.x - _halfWidth) / scale.x, (input.y - _halfHeight) / scale.y, 0};
}

void TouchStick::Update() {
  if (engine::Input::GetMouseButtonDown(0)) Begin();
  if (engine::Input::GetMouseButtonUp(0)) End();
  if (!_active) return;
  _stick->anchoredPosition = XY(MousePosToCanvasPos(engine::Input::MousePosition()));
  _diff = _stick->anchoredPosition - _base->anchoredPosition;
  if (_diff.Magnitude() > _lockRange) {
    // With a range of 100, an offset of (300, 400) has length 500 and becomes (60, 80).
    _stick->anchoredPosition = _base->anchoredPosition + _diff.Normalized() * _lockRange;
    _diff = _stick->anchoredPosition - _base->anchoredPosition;
  }
}

}  // namespace Ozk::Utils
