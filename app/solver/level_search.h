// LevelSearch: finds a level's solution the way a player plays it. From each standing moment
// (heels stuck, body straightened) it tries release times, and where no plain hop will do, holds
// in the air after them; it keeps the hops that land alive and goes on from the earliest robust
// one (its neighbours on the time grid land on the same place), backtracking to the next place
// when a branch leads nowhere. The hops of one standing moment are played side by side in
// processes forked from the one that holds the run at that moment: each starts from an exact
// copy of it (Restart::Fork), or replays the solution so far from the level's load
// (Restart::Replay, kept to measure the snapshot against).
//
// The search is deterministic for a level, seed and options, and its solution does not depend on
// the number of jobs: the trials of a standing moment are played in batches, but chosen from in
// their fixed order, and a trial's outcome does not depend on which process played it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/lib/level_run.h"
#include "app/solver/character_state.h"
#include "app/solver/hop.h"
#include "app/solver/hop_trial.h"

namespace solver {

enum class Restart { Fork, Replay };

struct SearchOptions {
  app::LevelReplayOptions level;
  int jobs = 1;
  Restart restart = Restart::Fork;
  TrialLimits limits;
  // Release times tried after a standing moment: releaseCount of them, releaseStepCs apart; the
  // press comes tapCs before its release, the first press settleCs after the moment. The settling
  // is a player's breath after a landing: without it every press would follow its landing as
  // closely as the grid allows, and a hop a little late would land on the next press.
  int releaseStepCs = 5;
  int releaseCount = 40;
  int tapCs = 25;
  int settleCs = 30;
  // A hop is robust when the `robust` release times on each side of it land on the same place.
  int robust = 2;
  // Holds in the air, tried where no plain hop goes on: after the first holdReleases robust
  // release times, a press holdStartsCs after the take-off held holdMinCs..holdMaxCs in steps of
  // holdStepCs; robust with holdRobust steps on each side. One release time: at a dead end every
  // hold is played, so each further one multiplies the cost of backtracking, and the levels'
  // flips all went on from the first.
  int holdReleases = 1;
  std::vector<int> holdStartsCs = {5, 30};
  int holdMinCs = 10;
  int holdMaxCs = 160;
  int holdStepCs = 2;
  int holdRobust = 1;
  // At each standing moment: a wait this long without input that finishes the level ends the search.
  double finishWait = 2.0;
  // Standing moments visited, backtracking included.
  int maxStandings = 300;
  // One line a standing moment (printed by whichever process is at it).
  std::function<void(const std::string&)> progress;
};

struct StuckReport {
  bool present = false;
  double time = 0;           // the standing moment where no hop went on
  engine::Vector3 position{};
  std::string surface;
  int depth = 0;             // hops before it
  int tried = 0, died = 0, lost = 0, alive = 0;
  bool limitReached = false;  // the search ran out of standing moments there
  bool hasBest = false;
  Hop best;                  // the hop that got farthest
  HopTrial bestTrial;
  GapAhead gap;
  std::string Text() const;
};

struct SearchStats {
  int standings = 0;
  int trials = 0;
  double simulated = 0;  // seconds of level simulated, over every process
  double wall = 0;       // seconds of wall time (filled by SolveLevel)
};

struct SearchResult {
  bool found = false;
  std::vector<Hop> hops;
  double length = 0;     // seconds from the load to the load of the next level
  StuckReport stuck;     // when not found
  SearchStats stats;
  std::string error;     // the search itself failed (a worker died): neither found nor stuck
};

SearchResult SolveLevel(const SearchOptions& options);

// The solution as an input timeline file: a comment line on what was found, then the events.
std::string SolutionText(const SearchResult& result, const std::string& levelName, std::uint64_t seed);

}  // namespace solver
