// Trampoline: launches the character that lands on it upright with a fixed velocity given in the
// trampoline's own axes, and hands a tilted landing to the character's death check. Reached
// through a contact relay wired in the scene (Shoot takes the contact).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"
#include "engine/scene/component_registry.h"

class Trampoline : public engine::Component {
 public:
  // dot(body up, trampoline up) at or above this is an upright landing (about 25.8 degrees).
  static constexpr float kUprightDot = 0.9f;

  // Launch velocity: x along the trampoline's right axis, y along its up axis, z along its forward.
  engine::Vector3 shootSpeed{};

  // Scene-wired (a contact relay's OnEnter): launches or judges the character on the other side.
  // The launch replaces the character's velocity; its spin and its feet are left alone.
  void Shoot(const engine::Collision& c);

  static void Describe(engine::ComponentType<Trampoline>& t);
};
