#include "app/dev/time_controls.h"

#include <algorithm>

namespace app::dev {

double TimeControls::FrameLength(engine::Engine& engine, double realDt) {
  const double usual = fixedDt_ > 0 ? fixedDt_ : realDt;
  irregular_ = false;
  const Step step = pending_;
  pending_ = Step::None;
  if (step == Step::Physics) {
    // Just what the accumulator lacks for one whole step: exactly one step runs, and the frame
    // ends with the accumulator empty.
    const engine::Clock& clock = engine.clock();
    if (clock.timeScale <= 0 || clock.fixedDeltaTime <= 0) return 0;
    paused_ = true;
    irregular_ = true;
    return std::max(clock.fixedDeltaTime - clock.accumulator, 0.0) / clock.timeScale + 1e-7;
  }
  if (step == Step::Frame) {
    paused_ = true;
    return fixedDt_ > 0 ? fixedDt_ : 1.0 / 60.0;
  }
  if (paused_) return 0;
  if (slow_) {
    if (++slowCount_ < kSlowMotionFactor) return 0;
    slowCount_ = 0;
  }
  return usual;
}

}  // namespace app::dev
