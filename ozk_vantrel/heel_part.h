// HeelPart: one heel piece under a shoe. It only marks where its bottom tip is; the marker lies in
// the piece's own hierarchy, so every copy of the piece carries its own marker.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Vantrel {

class HeelPart : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _bottomT;

  static void Describe(engine::ComponentType<HeelPart>& t) { t.Field("_bottomT", &HeelPart::_bottomT); }
};

}  // namespace Ozk::Vantrel
