// SimpleRotator: spins its object about the world vertical axis at `speed` degrees per second of
// game time (negative: the other way), whatever the object's own tilt.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

class SimpleRotator : public engine::Component {
 public:
  float speed = 10;

  // Each frame: the turn of this frame's game time.
  void Update() override;

  static void Describe(engine::ComponentType<SimpleRotator>& t) { t.Field("speed", &SimpleRotator::speed); }
};
