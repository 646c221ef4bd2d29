// HeelUpgrade: a pick-up that raises the character's heel stack by one level when entered, then
// removes itself. Enter is wired to a trigger relay, which does the filtering; `used` keeps a
// second collider of the character in the same physics step from raising it twice.
//
// Hooks: Start (finds the level's character).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
template <class T>
class ComponentType;
class Collider;
}  // namespace engine

namespace Ozk::Vantrel {
class PMFlipper;
}

class HeelUpgrade : public engine::Component {
 public:
  static void Describe(engine::ComponentType<HeelUpgrade>& t);

  void Start() override;
  // other is not examined.
  void Enter(const engine::Collider& other);

  bool Used() const { return used; }

  engine::Ref<engine::GameObject> _leftShoe;
  engine::Ref<engine::GameObject> _rightShoe;

 private:
  engine::Ref<Ozk::Vantrel::PMFlipper> _flipper;
  bool used = false;
};
