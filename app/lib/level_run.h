// LevelRun: one level played headless frame by frame from its load, with an input timeline whose
// times count from that load, until the level is left. ReplayLevel plays a whole timeline through
// it; the level solver steps it, reads the character between frames and appends taps to the
// timeline as it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/lib/solution_player.h"

namespace engine {
class Engine;
}

namespace app {

struct LevelReplayOptions {
  std::string assetsDir;        // "" : the game's own assets
  int buildIndex = 1;
  std::string sceneFile;        // instead of buildIndex: a scene file of the assets folder (index -1)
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

class LevelRun {
 public:
  // Loads the level (settings in memory, nothing written). Throws what the scene loader throws.
  LevelRun(const LevelReplayOptions& options, TimelineEvents events);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Replaces the timeline. The events already fed stay fed: a caller that changes the timeline
  // changes only what is still to come (the solver appends taps to the prefix it has played).
  void SetEvents(TimelineEvents events);
  const TimelineEvents& Events() const { return events_; }
  // How many of the events have been fed so far.
  size_t Fed() const { return next_; }

  // One frame: feeds the events due by its end, runs it, and notes how the level was left, if it
  // was. Does nothing once the level has been left.
  void Step();
  bool Ended() const { return ended_; }
  // The character's OnDeath fired in the last frame.
  bool DiedThisFrame() const { return diedThisFrame_; }
  // Seconds of real time since the level's load.
  double Time() const;
  int Frames() const { return frames_; }
  const LevelReplayResult& Result() const { return result_; }
  engine::Engine& Engine() { return *engine_; }
  const LevelReplayOptions& Options() const { return options_; }

 private:
  LevelReplayOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  TimelineEvents events_;
  size_t next_ = 0;
  double origin_ = 0;
  int buildIndex_ = 1;
  int frames_ = 0;
  bool ended_ = false;
  bool diedThisFrame_ = false;
  LevelReplayResult result_;
};

}  // namespace app
