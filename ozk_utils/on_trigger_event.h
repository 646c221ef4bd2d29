// OnTriggerEvent: turns trigger overlaps of this object into scene-wired events carrying the other
// collider, for colliders whose object is on a layer of layerMask (enter, stay and exit).
//
// Hooks: OnTriggerEnter, OnTriggerStay, OnTriggerExit (after the physics step).
#pragma once

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/events/scene_event.h"
#include "engine/physics/collider.h"

namespace engine {
template <class T>
class ComponentType;
}

namespace Ozk::Utils {

class OnTriggerEvent : public engine::Component {
 public:
  static void Describe(engine::ComponentType<OnTriggerEvent>& t);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  engine::LayerMask layerMask;
  engine::SceneEvent<engine::Collider&> OnEnter;
  engine::SceneEvent<engine::Collider&> OnExit;
  engine::SceneEvent<engine::Collider&> OnStay;

 private:
  bool Relayed(const engine::Collider& other) const;
};

}  // namespace Ozk::Utils
