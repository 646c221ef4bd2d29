// FlipGate: a level's reward for flips. From start it counts the flips of the level's character
// (its OnFlip) and, at the flip that reaches `flipsNeeded`, fires OnOpen once: the level shows a
// bridge, a pad or a sign there, so the way on is only open to a player who flipped. Flips before
// that fire OnCount. Flip() counts one by hand (scene-wired, or for a second character).
//
// Hooks: Start (finds the level's first PMFlipper and listens to its OnFlip).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"

class FlipGate : public engine::Component {
 public:
  int flipsNeeded = 1;
  engine::SceneEvent<> OnCount;  // a flip that does not open the gate yet
  engine::SceneEvent<> OnOpen;   // once, at the flip that reaches flipsNeeded

  static void Describe(engine::ComponentType<FlipGate>& t);

  void Start() override;
  // Counts one flip; after the gate is open, flips change nothing.
  void Flip();

  int Flips() const { return flips_; }
  bool IsOpen() const { return open_; }

 private:
  int flips_ = 0;
  bool open_ = false;
};
