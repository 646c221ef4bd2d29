// LastSceneSaver: sits in every level scene and stores that scene's build index under
// "lastLevel" as the scene is created, so the next launch resumes the level shown last. It must
// not sit in the launch scene, which would then load itself at every launch.
#pragma once

#include "engine/core/component.h"

class LastSceneSaver : public engine::Component {
 public:
  void Awake() override;
};
