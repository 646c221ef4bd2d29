#include "app/lib/frame_pacer.h"

#include <algorithm>

namespace app {

namespace {
// A display frame a little early still runs its game frame: display frames jitter by a
// millisecond or two, and a 60 Hz display must not skip at a 60 target.
constexpr double kSlack = 0.2;
constexpr double kLongestGap = 0.25;
}  // namespace

int FramePacer::FramesDue(double nowSeconds, int target) {
  double elapsed = 0;
  if (started_) elapsed = std::clamp(nowSeconds - last_, 0.0, kLongestGap);
  const bool first = !started_;
  started_ = true;
  last_ = nowSeconds;
  if (target <= 0) {
    owed_ = 0;
    frameSeconds_ = first ? 0 : elapsed;
    return 1;
  }
  const double budget = 1.0 / target;
  frameSeconds_ = budget;
  if (first) {
    owed_ = 0;
    return 1;
  }
  owed_ += elapsed;
  int due = 0;
  while (owed_ >= budget * (1 - kSlack) && due < kMaxFramesPerDisplayFrame) {
    owed_ -= budget;
    ++due;
  }
  // What a slow display could not catch up on is dropped: the game slows down instead of
  // running ever more frames in a display frame.
  if (owed_ > budget) owed_ = 0;
  return due;
}

}  // namespace app
