// TouchStick: a floating on-screen joystick. Where the finger (pointer button 0) goes down the base
// image appears; the stick image follows the finger but stays within _lockRange canvas units of the
// base, and _diff is the stick's offset from the base each frame. Both images hide when the finger
// lifts; _diff keeps the last offset. The images are anchored at the centre of a canvas that
// covers the screen, whose world scale is its number of pixels per canvas unit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/code_event.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace Ozk::Utils {

class TouchStick : public engine::Component {
 public:
  engine::Vector2 _diff{0, 0};
  engine::CodeEvent<> OnBegin;
  engine::CodeEvent<> OnEnd;

  // Shows the stick with its base under the pointer, then raises OnBegin.
  void Begin();
  // Hides the stick, then raises OnEnd.
  void End();
  // Shows (true) or hides both images and starts or stops the tracking.
  void Activate(bool inpt);
  // Pointer pixels to canvas units from the screen's centre (as measured at creation).
  engine::Vector3 MousePosToCanvasPos(engine::Vector3 input) const;

  // At creation: half the screen's size, read once.
  void Awake() override;
  // At start: hidden.
  void Start() override;
  // Each frame: press, release, then the stick follows the pointer within the lock range.
  void Update() override;

  bool IsActive() const { return _active; }

  static void Describe(engine::ComponentType<TouchStick>& t) {
    t.Field("_diff", &TouchStick::_diff);
    t.Field("_base", &TouchStick::_base);
    t.Field("_stick", &TouchStick::_stick);
    t.Field("_canvas", &TouchStick::_canvas);
    t.Field("_lockRange", &TouchStick::_lockRange);
    t.Method("Begin", &TouchStick::Begin);
    t.Method("End", &TouchStick::End);
    t.Method("Activate", &TouchStick::Activate);
  }

 private:
  engine::Ref<engine::Image> _base;
  engine::Ref<engine::Image> _stick;
  engine::Ref<engine::Canvas> _canvas;
  float _lockRange = 100;
  bool _active = false;
  float _halfWidth = 0;
  float _halfHeight = 0;
};

}  // namespace Ozk::Utils
