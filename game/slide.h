// Slide: marks a level object that carries the character along its spline once per load of the
// level. The character uses the spline component of the touched object itself; `spline` is only
// for the level designer's reference.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/spline.h"

class Slide : public engine::Component {
 public:
  engine::Ref<engine::Spline> spline;
  // Set when a slide on this object starts; never cleared.
  bool _used = false;

  static void Describe(engine::ComponentType<Slide>& t) {
    t.Field("spline", &Slide::spline);
    t.Field("_used", &Slide::_used);
  }
};
