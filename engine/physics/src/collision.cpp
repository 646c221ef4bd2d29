#include "engine/physics/collision.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Collision::transform() const {
  GameObject* o = gameObject_.Get();
  return o ? &o->transform() : nullptr;
}

}  // namespace engine
