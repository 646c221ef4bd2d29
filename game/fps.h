// Fps: the on-screen frame-rate label. At normal speed it shows the rate of one frame, measured
// about every 0.6 s of game time, as "FPS :60"; at any other time scale it shows "Pause" (and at
// time scale 0 that stays until time runs again, since its waits are in game time).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/math/color.h"
#include "engine/scene/component_registry.h"

class Fps : public engine::Component {
 public:
  static constexpr int kDepth = 2;
  static constexpr engine::Rect kRect{5, 10, 100, 25};

  engine::Color textColor = engine::Color::White();

  // "FPS :" and the rate rounded to the nearest whole number, halves to the even neighbour.
  static std::string RateText(float framesPerSecond);

  // At start: sets the style's colour and the depth, then measures in a routine for as long as it lives.
  void Start() override;
  // Each interface pass: draws the label at (5, 10), 100 × 25 pixels of the reference screen
  // (scaled to the real one); while time does not run at scale 1 the label reads "Pause" at once,
  // not from the routine's next round.
  void OnGUI() override;

  const std::string& Label() const { return label; }

  static void Describe(engine::ComponentType<Fps>& t) { t.Field("textColor", &Fps::textColor); }

 private:
  engine::Routine Measure();

  std::string label;
  float count = 0;
  engine::GUIStyle style;
  int depth = 0;
};
