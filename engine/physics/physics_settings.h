// PhysicsSettings: a scene's collision matrix. Every scene starts from "all layers collide";
// this component, when the scene wakes, turns off the listed pairs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

class PhysicsSettings : public Component {
 public:
  // Each entry is a pair of layers (x, y) that do not collide; z is unused.
  std::vector<Vector2> ignoredLayerPairs;

  void Awake() override;

  static void Describe(ComponentType<PhysicsSettings>& t) { t.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs); }
};

}  // namespace engine
