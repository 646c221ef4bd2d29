// ShowHide: a scene-wired action that shows or hides an object (its own, or `target`), at once or
// for a while — a flash, a "Perfect!" banner, a confetti holder switched on for a moment.
// ShowFor waits game seconds, so slow motion lengthens it like everything else on screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace engine {

class ShowHide : public Component {
 public:
  Ref<GameObject> target;  // absent: this component's own object
  float seconds = 1;       // how long ShowBriefly shows it

  static void Describe(ComponentType<ShowHide>& t);

  void Show();
  void Hide();
  void Toggle();
  // Shows the target now and hides it `seconds` later (again from now when called while shown).
  void ShowBriefly();
  void ShowFor(float seconds);

 private:
  GameObject& Target() const;
  Routine HideLater(float seconds, int generation);
  int generation_ = 0;
};

}  // namespace engine
