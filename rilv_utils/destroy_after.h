// DestroyAfter: destroys its object lifeTime seconds of game time after DestroyAfterLifeTime (at
// start when callOnStart). A second call asks again; the earlier destruction wins.
//
// Hooks: Start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

class DestroyAfter : public engine::Component {
 public:
  static void Describe(engine::ComponentType<DestroyAfter>& t) {
    t.Field("callOnStart", &DestroyAfter::callOnStart);
    t.Field("lifeTime", &DestroyAfter::lifeTime);
    t.Method("DestroyAfterLifeTime", &DestroyAfter::DestroyAfterLifeTime);
  }

  void Start() override {
    if (callOnStart) DestroyAfterLifeTime();
  }
  void DestroyAfterLifeTime() { engine::Destroy(&gameObject(), lifeTime); }

  bool callOnStart = false;
  float lifeTime = 3;
};

}  // namespace Rilv::Utils
