// TargetFPS: asks the engine, at creation, for the frame-rate target set on it (60 unless the
// scene says otherwise). The target is application-wide: the last component to set it wins.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

class TargetFPS : public engine::Component {
 public:
  int fps = 60;

  void Awake() override;

  static void Describe(engine::ComponentType<TargetFPS>& t) { t.Field("fps", &TargetFPS::fps); }
};

}  // namespace Rilv::Utils
