// OnCollisionEvent: turns the contacts of this object (its colliders, or its rigid body's) into
// scene-wired events, for other parties on the layers of layerMask. Only begin and end are relayed;
// a lasting contact fires nothing in between. The contact record is handed on unchanged.
//
// Hooks: OnCollisionEnter, OnCollisionExit (after the physics step).
#pragma once

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/events/scene_event.h"
#include "engine/physics/collision.h"

namespace engine {
template <class T>
class ComponentType;
}

namespace Rilv::Utils {

class OnCollisionEvent : public engine::Component {
 public:
  static void Describe(engine::ComponentType<OnCollisionEvent>& t);

  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  engine::LayerMask layerMask;
  engine::SceneEvent<engine::Collision> OnEnter;
  engine::SceneEvent<engine::Collision> OnExit;

 private:
  bool Relayed(const engine::Collision& c) const;
};

}  // namespace Rilv::Utils
