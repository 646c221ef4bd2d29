// FrameRate: asks the engine for a 60 frames-a-second target at start.
#pragma once

#include "engine/core/component.h"

class FrameRate : public engine::Component {
 public:
  static constexpr int kFps = 60;

  void Start() override;
};
