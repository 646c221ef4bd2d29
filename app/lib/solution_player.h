// SolutionPlayer: plays the levels from their shipped solutions. A solution is an input timeline
// (assets/solutions/<scene file name>.txt, the format of --input) whose times count from the load
// of its level; at every load of a level, the death reload included, that level's solution
// starts again from its beginning. Levels without a solution get no input.
//
// Used by --autoplay (headless and in the window) and by the tests that prove each level
// finishable, which also replay solutions with every press and release moved at random.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"

namespace app {

using TimelineEvents = std::vector<engine::InputTimeline::Event>;

// The solution file of a build-list entry: "scenes/level3.json" → "<assets>/solutions/level3.txt".
std::string SolutionPathFor(const std::string& assetsDir, const std::string& sceneFile);
// The solution of a build-list entry, or nothing when the file does not exist. Throws
// engine::InputTimelineError naming the file and line of a bad entry.
std::optional<TimelineEvents> LoadSolution(const std::string& assetsDir, const std::string& sceneFile);
// Reads every solutions/*.txt of the assets folder; the errors, each naming its file (a folder,
// a FIFO, a bad line), for --check-scenes.
std::vector<std::string> CheckSolutions(const std::string& assetsDir);

// Moves every press and release independently by a uniform amount in [-maxShift, maxShift]
// (seeded, the same on every platform), keeps times at 0 or later, and sorts the result by time
// (stable). Pointer moves are not shifted. Used to show that a solution is not frame-perfect.
TimelineEvents Jitter(const TimelineEvents& events, std::uint64_t seed, double maxShift);

// Feeds input every event of events from next on that is due by frameEnd (real time; an event's
// time counts from origin) and moves next past them.
void FeedDueEvents(engine::InputState& input, const TimelineEvents& events, size_t& next, double origin,
                   double frameEnd);

class SolutionPlayer {
 public:
  // Solutions for every entry of the engine's build list that has one.
  static SolutionPlayer ForBuildList(engine::Engine& engine);

  void SetSolution(int buildIndex, TimelineEvents events);
  // A solution file of the assets folder ("solutions/level3.txt") saved anew: every build-list
  // entry it belongs to takes it from its next load.
  void SetSolutionFile(const std::string& file, const TimelineEvents& events);
  bool HasSolution(int buildIndex) const { return solutions_.count(buildIndex) != 0; }

  // Before each frame, with the real time at which that frame will end. Restarts the active
  // level's solution when a scene was loaded in the previous frame (or by LoadFirstScene), then
  // feeds the engine's input every event due by frameEnd.
  void BeforeFrame(engine::Engine& engine, double frameEnd);

 private:
  std::map<int, TimelineEvents> solutions_;
  std::vector<std::string> buildList_;
  const TimelineEvents* playing_ = nullptr;
  size_t next_ = 0;
  double origin_ = 0;
  std::int64_t seenLoadFrame_ = -1;
};

}  // namespace app
