// Hop: one tap of a solution as the solver plans it, in whole hundredths of a second from the
// level's load (so that the times written to a solution file read back as the same numbers): a
// press and the release that jumps, and optionally a hold in the air (a press and its release)
// that spins the body into flips before the landing.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/solution_player.h"

namespace solver {

struct Hop {
  int press = 0;         // centiseconds from the level's load
  int release = 0;       // the jump
  int airPress = -1;     // the hold in the air, or -1 for none
  int airRelease = -1;

  bool HasHold() const { return airPress >= 0; }
  int LastCs() const { return HasHold() ? airRelease : release; }
  double Last() const { return LastCs() / 100.0; }
  // "release at 3.45 s" or "release at 3.45 s, hold 3.55-4.10 s"
  std::string Text() const;
};

// The pointer presses and releases of the hops, in order.
app::TimelineEvents EventsOf(const std::vector<Hop>& hops);

void to_json(nlohmann::json& j, const Hop& h);
void from_json(const nlohmann::json& j, Hop& h);

}  // namespace solver
