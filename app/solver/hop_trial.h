// HopTrial: what became of one hop played from a standing moment: the character stood again
// somewhere, the level was finished, the character died, or it was lost (fell away or never
// landed). Also the first standing moment after the level's load, and the wait that finishes a
// level whose end zone the character already stands in.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/lib/level_run.h"
#include "app/solver/hop.h"
#include "engine/math/vector.h"

namespace solver {

struct TrialLimits {
  double flight = 8;      // seconds after the hop's last event without standing again: lost
  float fall = 20;        // metres below the take-off: lost
  double levelEnd = 150;  // seconds from the load: lost
};

struct HopTrial {
  enum class End { Stood, Finished, Died, Lost, Failed } end = End::Lost;
  double time = 0;           // seconds from the load when it ended
  int frames = 0;            // frames from the load when it ended
  engine::Vector3 position{};  // where the character stands again (or died, or was last seen)
  std::string surface;       // what it stands on, or was above when it died
  engine::Vector3 ahead{};   // the way its hops go from there
  float travel = 0;          // the farthest it got from the take-off, level distance in metres
  engine::Vector3 farthest{};
  std::string why;           // for Died, Lost and Failed: what happened
  double simulated = 0;      // seconds simulated by the trial

  bool Alive() const { return end == End::Stood || end == End::Finished; }
  // "stood on Platform4 at 9.42 s", "finished at 27.15 s", "died at 5.10 s above Platform3", ...
  std::string Text() const;
};

const char* ToString(HopTrial::End end);

// From a standing moment at run's current frame: appends hop to the run's timeline and plays
// until the character stands again after the hop's last event, or the level is left, or the
// character dies or is lost.
HopTrial PlayHop(app::LevelRun& run, const Hop& hop, const TrialLimits& limits);

// From the level's load: plays without input until the character first stands.
HopTrial PlayToFirstStand(app::LevelRun& run, const TrialLimits& limits);

// Plays on without input for `seconds`: Finished if the level is finished within them.
HopTrial PlayIdle(app::LevelRun& run, double seconds);

void to_json(nlohmann::json& j, const HopTrial& t);
void from_json(const nlohmann::json& j, HopTrial& t);

}  // namespace solver
