// TFPS: asks the engine for a 60 frames-a-second target at creation; for scenes that need no
// other value.
#pragma once

#include "engine/core/component.h"

namespace Rilv::Utils {

class TFPS : public engine::Component {
 public:
  static constexpr int kFps = 60;

  void Awake() override;
};

}  // namespace Rilv::Utils
