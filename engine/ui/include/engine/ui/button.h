// Button: makes the interface element on its object clickable. A click is pointer button 0 going
// down inside the element's rectangle and up inside it again; it invokes the scene-wired onClick
// in the Update of the frame the pointer went up. While held, its canvas draws the element darker.
#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"

namespace engine {

class UIRect;

class Button : public Component {
 public:
  SceneEvent<> onClick;
  bool interactable = true;

  static void Describe(ComponentType<Button>& t);

  // Update (each frame): follows the pointer and invokes onClick on a click. OnDisable: forgets a
  // press in progress.
  void Update() override;
  void OnDisable() override { pressed_ = false; }
  bool IsPressed() const { return pressed_; }
  // Clicks the button from code (and from scene-wired events), as a tap would.
  void Click();
  // Whether the pointer is over a shown, interactable button of the running engine now: game
  // input that also reads pointer button 0 leaves such a press to the button.
  static bool AnyUnderPointer();

 private:
  UIRect* Target() const;
  bool pressed_ = false;
};

}  // namespace engine
