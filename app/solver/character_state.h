// CharacterState: what the solver reads of the player's character between frames, through the
// running engine: whether it stands (heels stuck, body straightened, not sliding, alive), where
// its root is, and what it stands on.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace solver {

struct CharacterState {
  bool present = false;       // a character is in the active scene
  bool attached = false;      // the shoes' flag: heels stuck to a surface
  bool straightening = false; // the body is still turning back upright after a landing
  bool sliding = false;
  bool dead = false;
  engine::Vector3 position{};  // the root, at the heel tips
  engine::Vector3 ahead{};     // the way its hops go, level: against the root's forward axis

  // A release now jumps: the moment a player waits for before the next tap.
  bool Standing() const { return present && attached && !straightening && !sliding && !dead; }
};

// Reads the character of the running engine's active scene.
CharacterState ReadCharacter();

// The path of the solid object under a point (a metre down at most, the character's own layers
// left out), or "" when there is none.
std::string SurfaceUnder(engine::Vector3 point);

// What lies ahead of a standing character, for a designer looking at a gap: where the surface it
// stands on ends and the next solid object along `ahead` (looked for from 4 m above to 8 m below
// the feet, up to `range` metres on).
struct GapAhead {
  std::string from;      // the surface stood on
  float endsAt = 0;      // metres on from the feet where it ends
  std::string to;        // the next surface, "" when there is none within range
  float startsAt = 0;    // metres on where it starts
};
GapAhead LookAhead(engine::Vector3 feet, engine::Vector3 ahead, float range = 40);

}  // namespace solver
