// Instantiator: creates an object from a template at the holder's world position, with the
// template's rotation and no parent, for scene-wired events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class Instantiator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Instantiator>& t) {
    t.Field("_prefab", &Instantiator::_prefab);
    t.Method("Instantiate_", &Instantiator::Instantiate_);
  }

  void Instantiate_() {
    const engine::GameObject& prefab = *_prefab;
    engine::GameObject& made = engine::Instantiate(prefab, transform().Position(), prefab.transform().Rotation());
    made.transform().DetachFromParent();
  }

  engine::Ref<engine::GameObject> _prefab;
};

}  // namespace Ozk::Utils
