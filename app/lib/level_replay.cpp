/*
 * Drives a LevelRun one frame at a time until the level is left or the time is up, then returns
 * the result the run has gathered.
 */
#include "app/lib/level_replay.h"

#include "engine/core/engine.h"

namespace app {

LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events) {
  return ReplayLevel(options, events, nullptr);
}

LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events,
                              const ReplayFrameHook& afterFrame) {
  LevelRun run(options, events);
  // Adding a half rounds to the nearest frame: 90 s at 1/60 s gives 5400. Reaching this limit
  // needs no code of its own, because the result starts as TimedOut.
  const long frames = static_cast<long>(options.maxSeconds / options.frameDt + 0.5);
  for (long i = 0; i < frames && !run.Ended(); ++i) {
    run.Step();
    // Step has already noted the end, so the hook also sees the frame that left the level.
    if (afterFrame) afterFrame(run.Engine(), run.Time(), !run.Engine().frameRecord().loads.empty());
  }
  return run.Result();
}

const char* ToString(LevelReplayResult::End end) {
  switch (end) {
    case LevelReplayResult::End::NextLevel: return "finished (the next level loaded)";
    case LevelReplayResult::End::PastTheLastScene: return "finished (the last scene of the build list)";
    case LevelReplayResult::End::Reloaded: return "reloaded (a death or a restart)";
    case LevelReplayResult::End::OtherScene: return "left for another scene";
    case LevelReplayResult::End::TimedOut: return "timed out";
  }
  return "?";
}

}  // namespace app
