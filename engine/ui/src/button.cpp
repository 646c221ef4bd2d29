/*
 * Turns pointer button 0 into clicks on the UIRect of the same object. Update arms pressed_ when a
 * press lands inside the rectangle and invokes onClick when the release lands inside too; a
 * release elsewhere just disarms it.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void Button::Describe(ComponentType<Button>& t) {
  t.Field("onClick", &Button::onClick);
  t.Field("interactable", &Button::interactable);
  t.Method("Click", &Button::Click);
}

UIRect* Button::Target() const { return gameObject().GetComponent<UIRect>(); }

void Button::Update() {
  UIRect* target = Target();
  // Disarming here means that a button hidden or made non-interactable in mid-press does not click
  // on a release after it comes back.
  if (!interactable || !target || !target->IsShown()) {
    pressed_ = false;
    return;
  }
  const Vector3 p = Input::MousePosition();
  const bool inside = target->ScreenRect().Contains(p.x, p.y);
  // A press and a release in the same frame (a quick tap between frames) count as a click.
  if (Input::GetMouseButtonDown(0) && inside) pressed_ = true;
  if (Input::GetMouseButtonUp(0)) {
    const bool click = pressed_ && inside;
    // Cleared before the handlers run, so the press is over even if one of them hides this object.
    pressed_ = false;
    if (click) onClick.Invoke();
  }
}

bool Button::AnyUnderPointer() {
  const Vector3 p = Input::MousePosition();
  for (Component* c : Engine::Current().LiveComponents()) {
    auto* button = dynamic_cast<Button*>(c);
    if (!button || button->IsDestroying() || !button->IsActiveAndEnabled() || !button->interactable) continue;
    UIRect* target = button->Target();
    if (target && target->IsShown() && target->ScreenRect().Contains(p.x, p.y)) return true;
  }
  return false;
}

void Button::Click() {
  if (interactable) onClick.Invoke();
}

}  // namespace engine
