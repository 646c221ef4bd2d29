// EndZone: the trigger volume that finishes a level. One second of real time after a collider on
// layer 8 enters it, the next scene of the build list is loaded (no wrap: past the last scene the
// load is refused and the level goes on). Each entering collider schedules its own load; the
// index is taken when the load runs, and a scene change before then drops it.
#pragma once

#include "engine/core/component.h"

namespace Rilv::Utils {

class EndZone : public engine::Component {
 public:
  static constexpr int kPlayerLayer = 8;
  static constexpr float kDelay = 1.0f;  // real seconds

  // After the physics step, when a collider enters this object's trigger.
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Rilv::Utils
