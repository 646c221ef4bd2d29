/*
 * Turns stick or drag input into a sideways step, clamped to the track.
 */
#include "game/demos/runner_steering.h"

#include <algorithm>

#include "engine/core/time.h"

void RunnerSteering::ToggleMode() {
  useStick = !useStick;
  ShowMode();
}

void RunnerSteering::ShowMode() {
  if (engine::Text* t = label.Get()) t->SetText(useStick ? "Steer: touch stick (Tab)" : "Steer: drag (Tab)");
}

void RunnerSteering::Update() {
  float dx = 0;
  if (useStick) {
    // The stick sets a speed, hence the frame time: offset 50 of range 100 gives half of
    // unitsPerSecond.
    if (stick->IsActive() && stickRange > 0) dx = stick->_diff.x / stickRange * unitsPerSecond * engine::Time::DeltaTime();
  } else {
    dx = drag->mouseInput.x * drag->WidthMultiplier() * unitsPerDrag;
  }
  engine::Vector3 p = transform().Position();
  p.x = std::clamp(p.x + dx, -halfWidth, halfWidth);
  transform().SetPosition(p);
}
