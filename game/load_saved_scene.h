// LoadSavedScene: sits in the launch scene and, at start, loads the level shown last ("lastLevel"
// in the settings store; level 1 when nothing is stored, when -1 is stored, or when reading fails).
// A stored index that names no level (past a build list that has since become shorter, 0 the
// launch scene itself, any other negative) is treated like -1: the player is never left on the
// launch scene, nor made to reload it every frame.
#pragma once

#include "engine/core/component.h"

class LoadSavedScene : public engine::Component {
 public:
  static constexpr int kDefaultLevel = 1;

  void Start() override;
};
