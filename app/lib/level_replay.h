// LevelReplay: plays one level of the build list headless from an input timeline, the way
// --autoplay does, until the level is left. Tests use it to prove each shipped level finishable
// (also with its presses and releases moved at random), benchmarks to time the levels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/lib/solution_player.h"

namespace app {

struct LevelReplayOptions {
  std::string assetsDir;        // "" : the game's own assets
  int buildIndex = 1;
  double maxSeconds = 90;       // of real (simulated) time
  double frameDt = 1.0 / 60.0;
  std::uint64_t seed = 1;
};

struct LevelReplayResult {
  // PastTheLastScene: the level asked for the next index, but it was the last of the build list
  // (a branch that ships fewer levels); it counts as finished.
  enum class End { NextLevel, PastTheLastScene, Reloaded, OtherScene, TimedOut } end = End::TimedOut;
  int loadedIndex = -1;  // the scene loaded when the level was left
  double seconds = 0;    // real time from the level's load to the load that left it
  int deaths = 0;        // OnDeath of the character, as the trace records it
  bool finished() const { return end == End::NextLevel || end == End::PastTheLastScene; }
};

// Loads buildIndex (settings in memory, nothing written), plays events from its load and stops at
// the first scene load: the next index is a finish, the same index a reload (a death or a
// restart). For the last level of the build list, the refused request for the index after it is
// the finish. Throws what the scene loader throws for a bad level.
LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events);

// The same, calling afterFrame after each frame with the real time since the level's load and
// whether the frame loaded a scene (the last call is the frame that left the level).
using ReplayFrameHook = std::function<void(engine::Engine&, double time, bool loaded)>;
LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events,
                              const ReplayFrameHook& afterFrame);

const char* ToString(LevelReplayResult::End end);

}  // namespace app
