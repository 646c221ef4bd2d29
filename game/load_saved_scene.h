// LoadSavedScene: sits in the launch scene and, at start, loads the level shown last ("lastLevel"
// in the settings store; level 1 when nothing is stored, when -1 is stored, or when reading fails).
// The stored index is not checked: the scene loader refuses one past the build list and logs it.
#pragma once

#include "engine/core/component.h"

class LoadSavedScene : public engine::Component {
 public:
  static constexpr int kDefaultLevel = 1;

  void Start() override;
};
