// CloudXMover: drifts its object along the world x axis from the _start marker towards the _end
// marker and wraps it back to _start once it comes within 0.5 units of _end. Direction and a random
// starting point of the run are chosen once, at start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class CloudXMover : public engine::Component {
 public:
  // Half-width of the window around the end marker in which the mover wraps.
  static constexpr float kWrapWindow = 0.5f;

  // At start: the direction towards _end (+1, or -1 also when the markers share their x) and a
  // uniformly random place between the markers.
  void Start() override;
  // Each frame: the drift, then the wrap.
  void Update() override;

  int Direction() const { return _direction; }

  static void Describe(engine::ComponentType<CloudXMover>& t) {
    t.Field("_start", &CloudXMover::_start);
    t.Field("_end", &CloudXMover::_end);
    t.Field("_speed", &CloudXMover::_speed);
    t.Field("_direction", &CloudXMover::_direction);
  }

 private:
  void SetX(float x);

  engine::Ref<engine::GameObject> _start;
  engine::Ref<engine::GameObject> _end;
  float _speed = 1;
  int _direction = 1;
};

}  // namespace Ozk::Utils
