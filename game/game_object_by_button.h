// GameObjectByButton: a key that shows and hides an object: each press toggles target's own
// active flag once; holding the key does nothing more.
//
// Hooks: Update.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/input_state.h"
#include "engine/keys/key_code.h"
#include "engine/scene/component_registry.h"

class GameObjectByButton : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GameObjectByButton>& t) {
    t.Field("key", &GameObjectByButton::key);
    t.Field("target", &GameObjectByButton::target);
  }

  void Update() override {
    if (!engine::Input::GetKeyDown(key)) return;
    engine::GameObject& o = *target;
    o.SetActive(!o.ActiveSelf());
  }

  engine::KeyCode key = engine::KeyCode::None;
  engine::Ref<engine::GameObject> target;
};
