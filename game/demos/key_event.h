// KeyEvent: a key that fires a scene-wired event in the frame it goes down, so that the demo scenes
// wire their keys to the components they show without code of their own.
//
// Hooks: Update.
#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/input/input_state.h"
#include "engine/keys/key_code.h"
#include "engine/scene/component_registry.h"

class KeyEvent : public engine::Component {
 public:
  engine::KeyCode key = engine::KeyCode::None;
  engine::SceneEvent<> onDown;

  void Update() override {
    if (engine::Input::GetKeyDown(key)) onDown.Invoke();
  }

  static void Describe(engine::ComponentType<KeyEvent>& t) {
    t.Field("key", &KeyEvent::key);
    t.Field("onDown", &KeyEvent::onDown);
  }
};
