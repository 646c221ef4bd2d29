// TimeControls: the designer's hold on time in the window: pause, one frame, one physics step,
// slow motion. They decide only whether the window runs an engine frame and how long it is;
// nothing inside the game changes. Paused, no frame runs at all (the last one is drawn again), and
// slow motion runs the usual frames on one window frame of four, so a paused or slowed run is the
// very run it would have been, frame for frame. Only a physics step by hand runs a frame of
// another length: the one that takes exactly one step.
#pragma once

#include "engine/core/engine.h"

namespace app::dev {

class TimeControls {
 public:
  static constexpr int kSlowMotionFactor = 4;

  // fixedFrameDt > 0: every frame has that length (--record); 0: the real time since the last.
  explicit TimeControls(double fixedFrameDt) : fixedDt_(fixedFrameDt) {}

  void TogglePause() { paused_ = !paused_; }
  void ToggleSlowMotion() { slow_ = !slow_; }
  // While paused: the next window frame runs one engine frame, or one physics step.
  void StepFrame() { pending_ = Step::Frame; }
  void StepPhysics() { pending_ = Step::Physics; }

  bool Paused() const { return paused_; }
  bool SlowMotion() const { return slow_; }
  // The last frame that ran had a length of its own (a physics step by hand).
  bool LastWasIrregular() const { return irregular_; }

  // The length of the coming engine frame, 0 for none, given the real time since the last window
  // frame.
  double FrameLength(engine::Engine& engine, double realDt);

 private:
  enum class Step { None, Frame, Physics };
  double fixedDt_;
  bool paused_ = false, slow_ = false, irregular_ = false;
  Step pending_ = Step::None;
  int slowCount_ = 0;
};

}  // namespace app::dev
