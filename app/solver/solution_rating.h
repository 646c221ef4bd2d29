// SolutionRating: how forgiving a solution is. For every press and release, the window of times
// (the others where they are) within which the level still finishes without a death; the share
// of seeded replays, every time moved at random by up to a given shift, that finish; and the
// level's length. Every replay starts from a copy-on-write snapshot of one run of the solution
// (fork): the replays of one event's times from the frame after the event before it, the jittered
// ones from the level's load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/level_run.h"

namespace solver {

struct RatingOptions {
  app::LevelReplayOptions level;
  int jobs = 1;
  std::vector<double> jitterShifts = {0.03, 0.1};
  // Replays per shift, seeds 1..N; a smaller count is the share of the first seeds of the largest.
  std::vector<int> jitterCounts = {10, 100};
  // A window's edge is looked for frame by frame this many frames out, by doubling and bisection
  // beyond (which takes the times between as finishing).
  int linearFrames = 12;
  // Only these events (indices into the timeline) get a window; empty: every press and release.
  std::vector<int> onlyEvents;
  double slack = 5;  // a replay still running this long after the solution's length has failed
  std::function<void(const std::string&)> progress;
};

struct TapWindow {
  int index = 0;        // in the timeline
  bool press = false;   // else a release
  double time = 0;
  int framesEarlier = 0, framesLater = 0;   // how far the time moves either way and still finishes
  bool reachesPrevious = false, reachesNext = false;  // stopped by the neighbouring event, not a failure
  double frameDt = 1.0 / 60.0;
  double Earliest() const { return time - framesEarlier * frameDt; }
  double Latest() const { return time + framesLater * frameDt; }
  double Width() const { return (framesEarlier + framesLater) * frameDt; }
};

struct JitterFigure {
  double shift = 0;
  int replays = 0;
  int finished = 0;
};

struct Rating {
  std::string level;
  bool finished = false;
  double length = 0;
  int deaths = 0;
  std::string end;
  int events = 0;
  std::vector<TapWindow> windows;
  std::vector<JitterFigure> jitter;
  double simulated = 0, wall = 0;
  std::string error;
  // The narrowest window, or null.
  const TapWindow* Narrowest() const;
};

Rating RateSolution(const RatingOptions& options, const app::TimelineEvents& events);

std::string RatingTable(const Rating& rating);
nlohmann::json RatingJson(const Rating& rating);

}  // namespace solver
