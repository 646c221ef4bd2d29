// BoolCondition: one shared flag that several components read or write through a reference to
// the same instance (the character reads whether its feet are stuck; only the shoes write it).
// It has no behaviour of its own.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class BoolCondition : public engine::Component {
 public:
  bool value = false;

  static void Describe(engine::ComponentType<BoolCondition>& t) { t.Field("value", &BoolCondition::value); }
};

}  // namespace Ozk::Utils
