// ViewCheck: whether a player can see the character, checked after every frame of a headless run.
// The character's root and head must stand inside the main camera's view (a margin in from each
// edge of a phone held upright), far enough from the camera that the body does not fill the
// screen, and not behind a portal's frame or behind an opening that shows another place (a point
// seen through an opening, at its mapped place, counts as seen). After a death the limp body may
// leave the view once the first second has passed (in that second its root is judged against the
// whole picture, without the margin; the limp head may swing past the edge). While the character is in the air, the point
// where it will come down (its ballistic path against the level's solid colliders) must not lie
// under one of the interface's buttons (except for a moment after the camera's own cut through a
// portal).
//
// Feed it every frame (AfterFrame); Stretches() gathers the frames that broke a rule into runs of
// one rule each, with their start and length, which is what a report needs ("lost behind a portal
// frame for 0.35 s").
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/vector.h"

namespace app {

struct ViewCheckOptions {
  int screenWidth = 720;    // a phone held upright
  int screenHeight = 1280;
  float margin = 0.03f;     // share of the screen's width and height kept clear at each edge
  float minDistance = 2.0f;  // camera to root: nearer than this the legs fill the screen
  double deathFreedom = 1.0;  // seconds after a death from which the body may leave the view
  float landingMargin = 24;  // pixels kept between a button and the landing point
  double landingHorizon = 2.5;  // seconds ahead that the landing is looked for
  // A camera move longer than this in one frame is a cut (the camera's own portal pass); for
  // landingAfterCut seconds after it the landing is not judged.
  float cutDistance = 3.0f;
  double landingAfterCut = 0.1;
};

// What became of one point in one frame.
enum class Sight { Seen, OutsideView, TooNear, BehindFrame, BehindOpening };
const char* ToString(Sight sight);

// How a point is seen from the main camera of the running engine: inside the view (with the
// margin), in front of the near plane, and not hidden by a portal.
Sight SeePoint(engine::Vector3 world, const ViewCheckOptions& options);

struct ViewStretch {
  std::string rule;   // e.g. "head: behind a portal frame"
  double start = 0;   // seconds since the run began
  double length = 0;  // seconds (one frame's length for a single frame)
  std::string detail;  // where it was in the stretch's first frame
};

class ViewCheck {
 public:
  explicit ViewCheck(ViewCheckOptions options = {}) : options_(options) {}

  // After each frame: time is the run's time at the end of the frame, levelLoaded whether a
  // scene was loaded in it (a new level starts every count afresh).
  void AfterFrame(engine::Engine& engine, double time, bool levelLoaded);

  const std::vector<ViewStretch>& Stretches() const { return stretches_; }
  int FramesChecked() const { return frames_; }
  // The longest stretch, 0 when there is none.
  double Longest() const;
  // One line a stretch, at most maxLines of them.
  std::string Report(size_t maxLines = 12) const;

 private:
  void Note(const std::string& rule, double time, double frameLength, const std::string& detail = "");
  void CloseOpen(double time);
  ViewCheckOptions options_;
  std::vector<ViewStretch> stretches_;
  // The stretches still running, one per rule, by index into stretches_.
  std::vector<std::pair<std::string, size_t>> open_;
  std::vector<std::string> seenThisFrame_;
  double lastTime_ = 0;
  double deathAt_ = -1;
  double cutAt_ = -1;
  engine::Vector3 lastCamera_;
  bool haveCamera_ = false;
  int frames_ = 0;
};

}  // namespace app
