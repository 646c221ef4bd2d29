// PhysicsSettings: a scene's collision matrix. Every scene starts from "all layers collide";
// this component, when the scene wakes, turns off the listed pairs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class PhysicsSettings : public Component {
 public:
  // Pairs of layers that do not collide: [[8, 9], [8, 10]].
  std::vector<std::vector<int>> ignoredLayerPairs;

  void Awake() override;

  static void Describe(ComponentType<PhysicsSettings>& t) { t.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs); }
};

}  // namespace engine
