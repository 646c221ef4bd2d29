// TapToKey: makes a tap (pointer button 0, a finger on a phone) count as a press of a key for the
// components that read only the keyboard, as the demo of the flipping rig does with Space. The key
// goes down in the frame after the press and up in the frame after the release. A press that lands
// on an interface button is the button's and presses nothing.
//
// Hooks: Update.
#pragma once

#include "engine/core/component.h"
#include "engine/keys/key_code.h"
#include "engine/scene/component_registry.h"

class TapToKey : public engine::Component {
 public:
  engine::KeyCode key = engine::KeyCode::Space;

  void Update() override;

  static void Describe(engine::ComponentType<TapToKey>& t) { t.Field("key", &TapToKey::key); }

 private:
  bool pressed_ = false;
};
