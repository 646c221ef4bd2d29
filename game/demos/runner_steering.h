// RunnerSteering: steers the tile runner of the demo sideways, by the drag of MouseInput (its
// coasting pixel drag, scaled to the 1080-unit screen) or, in stick mode, by the offset of the
// TouchStick, and keeps it on the track. A label, when given, says which mode is on.
//
// Hooks: Start, Update.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "ozk_utils/mouse_input.h"
#include "ozk_utils/touch_stick.h"

class RunnerSteering : public engine::Component {
 public:
  engine::Ref<Ozk::Utils::MouseInput> drag;
  engine::Ref<Ozk::Utils::TouchStick> stick;
  engine::Ref<engine::Text> label;
  bool useStick = false;
  float unitsPerDrag = 0.01f;      // sideways units per unit of the 1080-wide drag
  float unitsPerSecond = 6;        // sideways speed with the stick pushed to its rim
  float stickRange = 100;          // the stick's lock range
  float halfWidth = 2.5f;          // how far either side of the middle the runner may go

  // Scene-wired: drag mode and stick mode in turn.
  void ToggleMode();

  void Start() override { ShowMode(); }
  void Update() override;

  static void Describe(engine::ComponentType<RunnerSteering>& t) {
    t.Field("drag", &RunnerSteering::drag);
    t.Field("stick", &RunnerSteering::stick);
    t.Field("label", &RunnerSteering::label);
    t.Field("useStick", &RunnerSteering::useStick);
    t.Field("unitsPerDrag", &RunnerSteering::unitsPerDrag);
    t.Field("unitsPerSecond", &RunnerSteering::unitsPerSecond);
    t.Field("stickRange", &RunnerSteering::stickRange);
    t.Field("halfWidth", &RunnerSteering::halfWidth);
    t.Method("ToggleMode", &RunnerSteering::ToggleMode);
  }

 private:
  void ShowMode();
};
