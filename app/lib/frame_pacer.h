// FramePacer: how many game frames each display frame runs, so that the game keeps its frame-rate
// target whatever the display's refresh rate. The flip's turn, the spin's damping and the input's
// decay advance per game frame and are tuned at the target: a 120 Hz display skips every other
// display frame, a 30 Hz one runs two game frames in each, and no display runs more game frames a
// second than the target. Used by the browser page, where the display (not a sleep) paces the loop.
#pragma once

namespace app {

class FramePacer {
 public:
  // At most this many game frames in one display frame: a longer stall is dropped, not caught up.
  static constexpr int kMaxFramesPerDisplayFrame = 4;

  // At a display frame whose time is nowSeconds (any monotonic clock): the number of game frames
  // to run now (0 or more). target <= 0 means no target: one game frame each display frame.
  int FramesDue(double nowSeconds, int target);
  // The game length of each frame FramesDue just asked for: 1/target, or with no target the time
  // since the last display frame (a quarter of a second at most).
  double FrameSeconds() const { return frameSeconds_; }
  // Forgets the time since the last display frame: after a freeze (a hidden page), the game
  // resumes where it stopped instead of catching up.
  void Restart() { started_ = false; }

 private:
  bool started_ = false;
  double last_ = 0;
  double owed_ = 0;  // display time not yet turned into game frames (may dip below 0 by the slack)
  double frameSeconds_ = 0;
};

}  // namespace app
