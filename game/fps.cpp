#include "game/fps.h"

#include <cmath>
#include <cstdint>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

std::string Fps::RateText(float framesPerSecond) {
  const float rounded = engine::Mathf::Round(framesPerSecond);
  // Anything a frame can measure fits an integer; the check keeps a wild value from being an
  // undefined conversion.
  if (std::fabs(rounded) < 1e9f) return "FPS :" + std::to_string(static_cast<std::int64_t>(rounded));
  return "FPS :" + std::to_string(rounded);
}

void Fps::Start() { StartCoroutine(Measure()); }

engine::Routine Fps::Measure() {
  style.textColor = textColor;
  depth = kDepth;
  engine::GUI::SetDepth(depth);
  for (;;) {
    if (engine::Time::TimeScale() == 1.0f) {
      co_await engine::WaitForSeconds(0.1);
      const float frame = engine::Time::DeltaTime();
      // A frame of no game time (time stopped during the wait) has no rate to show.
      if (frame > 0) {
        count = 1.0f / frame;
        label = RateText(count);
      } else {
        label = "Pause";
      }
    } else {
      label = "Pause";
    }
    co_await engine::WaitForSeconds(0.5);
  }
}

void Fps::OnGUI() {
  // The routine's half-second wait runs on game time and stands still at time scale 0: a pause
  // that comes during it would leave the last rate on screen for as long as the pause lasts.
  if (engine::Time::TimeScale() != 1.0f) label = "Pause";
  // The depth is per interface pass, so it is set again before each draw.
  engine::GUI::SetDepth(depth);
  engine::GUI::Label(kRect, label, style);
}
