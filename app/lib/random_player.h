// RandomPlayer: a player that presses and releases at random times, to show that no input leaves
// the character stuck or falling for ever. RandomPresses writes the taps of a seed as an input
// timeline (the format the solutions use); PlayLevel plays a timeline on one level for a fixed
// time, keeping the timeline running across the level's reloads and playing the level again when
// it is finished; PlayWatch reads the character's trace entry after every frame and records where
// a run breaks the rules below.
//
// The rules a run must keep:
// - never stuck: the character is never alive, not attached, not sliding and not moving for more
//   than 3 s (a character that lies somewhere for good must die or stand on its heels);
// - never falling for ever: it is never alive and off its heels (not attached, not sliding) for
//   more than 8 s; a fall ends in a death or a landing;
// - a death reloads: after OnDeath the level is loaded again within 3.5 s;
// - heels never sink: when the heels stick, the root (at the heel tips, or above them with a taller
//   heel stack) is no more than 0.2 m below the top of the platform under it.
// Every level is played this way by tests/levels/random_player_test.cpp; further checks of a
// frame hook onto PlayLevel's after-frame callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/lib/solution_player.h"
#include "engine/core/engine.h"

namespace app {

struct RandomPlayerOptions {
  std::uint64_t seed = 1;
  double seconds = 120;      // presses come up to this time from the start
  // Pauses between a release and the next press: a short one (mashing) with the share given,
  // else a long one.
  double shortGapShare = 0.5;
  double minGap = 0.05;
  double shortGapMax = 0.6;
  double longGapMax = 3.5;
  // Holds: a long hold (long enough to spin) with the share given, else a tap.
  double longHoldShare = 0.5;
  double minHold = 0.03;
  double tapMax = 0.3;
  double holdMax = 1.6;

  // A player who mostly taps and waits: few long holds, few quick presses. Gets further into a
  // level than the default one, who dies within seconds most of the time.
  static RandomPlayerOptions Careful(std::uint64_t seed, double seconds);
};

// Alternating pointer presses and releases, sorted by time, starting after the first gap; the same
// seed gives the same timeline on every platform.
TimelineEvents RandomPresses(const RandomPlayerOptions& options);

// Feeds one timeline event to the engine's input.
void FeedEvent(engine::Engine& engine, const engine::InputTimeline::Event& event);

// The character's state as its "player" trace entry tells it after a frame.
struct CharacterState {
  bool present = false;  // the frame had a player entry
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
  float upX = 0, upY = 1, upZ = 0;
  bool attached = false, clinched = false, sliding = false, dead = false;
};
CharacterState ReadCharacterState(const engine::FrameRecord& record);

struct LevelPlayOptions {
  std::string assetsDir;  // "" : the game's own assets
  int buildIndex = 1;
  double seconds = 120;   // of real (simulated) time from the level's first load
  double frameDt = 1.0 / 60.0;
  std::uint64_t seed = 1;  // the engine's
};

struct LevelPlayFrame {
  engine::Engine& engine;
  double time;            // real time since the level's first load, at the end of the frame
  int loadedIndex;        // the scene loaded at the end of this frame, or -1
  const CharacterState& character;
};

struct LevelPlayResult {
  int finishes = 0;   // times the next level was asked for (the level is then played again)
  int reloads = 0;    // loads of the level itself (deaths and restarts)
  int deaths = 0;     // OnDeath events
  double seconds = 0;
};

// Plays buildIndex for options.seconds with events timed from its first load. A load of another
// index (the level finished) loads the level again at once; the timeline goes on. beforeFrame
// (optional) runs before each frame with the time that frame will end at, and may feed input of its
// own; afterFrame runs after each frame. Throws what the scene loader throws for a bad level.
LevelPlayResult PlayLevel(const LevelPlayOptions& options, const TimelineEvents& events,
                          const std::function<void(engine::Engine&, double frameEnd)>& beforeFrame,
                          const std::function<void(const LevelPlayFrame&)>& afterFrame);

// The rules of a run, checked frame by frame. Feed it every frame's state; Violations() names
// each broken rule once, with the time and what the character was doing. The sinking test casts a
// ray in the running engine's physics world, so frames must come from a live engine.
class PlayWatch {
 public:
  static constexpr double kStuckSeconds = 3.0;
  static constexpr double kStillSpeed = 0.05;      // m/s: below this the character is not moving
  static constexpr double kAirborneSeconds = 8.0;
  static constexpr double kReloadAfterDeath = 3.5;  // real seconds
  static constexpr double kSunkDepth = 0.2;         // m below the platform's top

  void AfterFrame(const LevelPlayFrame& frame);
  const std::vector<std::string>& Violations() const { return violations_; }
  // The longest stretches seen, for reports.
  double LongestStill() const { return longestStill_; }
  double LongestAirborne() const { return longestAirborne_; }

 private:
  void Break(const std::string& rule, const LevelPlayFrame& frame);
  double still_ = 0, airborne_ = 0;
  double longestStill_ = 0, longestAirborne_ = 0;
  double deathAt_ = -1;
  double lastTime_ = 0;
  bool stuckReported_ = false, fallReported_ = false, reloadReported_ = false, sunkReported_ = false;
  bool wasAttached_ = false;
  std::vector<std::string> violations_;
};

}  // namespace app
