// Destroyer: destroys a list of objects, in list order, for scene-wired events.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class Destroyer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Destroyer>& t) {
    t.Field("_objects", &Destroyer::_objects);
    t.Method("DoIt", &Destroyer::DoIt);
  }

  void DoIt() {
    // An entry already gone is skipped, as destroying nothing does nothing.
    for (auto& o : _objects) engine::Destroy(o.Get());
  }

  std::vector<engine::Ref<engine::GameObject>> _objects;
};

}  // namespace Ozk::Utils
