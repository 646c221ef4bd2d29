// CustomSlider: a bare slider, one image filled to a fraction.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"

namespace Rilv::Utils {

class CustomSlider : public engine::Component {
 public:
  // Scene-wired: the filler's fill fraction; the image clamps it to 0..1.
  void SetValue(float value) { _filler->SetFillAmount(value); }

  static void Describe(engine::ComponentType<CustomSlider>& t) {
    t.Field("_filler", &CustomSlider::_filler);
    t.Method("SetValue", &CustomSlider::SetValue);
  }

 private:
  engine::Ref<engine::Image> _filler;
};

}  // namespace Rilv::Utils
