// The data of an animator: authored poses (local rotations of named bones), grouped into states
// that the animator's boolean parameters choose. Written in the character's template; see
// animator_codec.h for the file form.
#pragma once

#include <string>
#include <vector>

#include "engine/math/quaternion.h"

namespace engine {

// One bone's local rotation in a pose; bone is a path of names from the animator's object.
struct AnimatorBoneRotation {
  std::string bone;
  Quaternion rotation;
};

// One pose of a state, held for duration seconds while blending towards the next key.
struct AnimatorKeyframe {
  float duration = 0.25f;
  std::vector<AnimatorBoneRotation> pose;  // bones not named keep their rest rotation
};

// A boolean parameter that must have this value for a state to be chosen.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorState {
  std::string name;
  std::vector<AnimatorCondition> when;  // all must hold; none: always eligible
  std::vector<AnimatorKeyframe> keys;   // one key: a held pose; several: a sequence
  bool loop = true;                     // a sequence starts again after its last key
};

}  // namespace engine
