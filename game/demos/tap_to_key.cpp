/*
 * Mirrors pointer button 0 into the shared input state as a key.
 */
#include "game/demos/tap_to_key.h"

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"

void TapToKey::Update() {
  engine::InputState& input = engine::InputState::Of(engine::Engine::Current());
  if (input.GetMouseButtonDown(0) && !engine::Button::AnyUnderPointer()) {
    input.KeyDown(key);
    pressed_ = true;
  }
  // Without pressed_, releasing a press begun on a button would send a stray KeyUp.
  if (input.GetMouseButtonUp(0) && pressed_) {
    input.KeyUp(key);
    pressed_ = false;
  }
}
