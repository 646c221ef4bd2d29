// LevelReplay: plays one level of the build list headless from an input timeline, the way
// --autoplay does, until the level is left. Tests use it to prove each shipped level finishable
// (also with its presses and releases moved at random), benchmarks to time the levels.
#pragma once

#include <functional>

#include "app/lib/level_run.h"
#include "app/lib/solution_player.h"

namespace app {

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
