// PlexaEventTrigger: fires a scene-wired event now, or after a delay of real seconds through the
// time manager (each call its own job; slowing game time does not stretch the delay). A job whose
// holder is gone by then does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "rilv_utils/time_manager.h"

namespace Rilv::Utils {

class PlexaEventTrigger : public engine::Component {
 public:
  static void Describe(engine::ComponentType<PlexaEventTrigger>& t) {
    t.Field("e", &PlexaEventTrigger::e);
    t.Method("Trigger", &PlexaEventTrigger::Trigger);
    t.Method("TriggerWithDelay", &PlexaEventTrigger::TriggerWithDelay);
  }

  void Trigger() { e.Invoke(); }
  void TriggerWithDelay(float delay) {
    engine::Ref<PlexaEventTrigger> self(this);
    TimeManager::Instance().DoWithDelay(delay, [self] {
      if (PlexaEventTrigger* me = self.Get()) me->e.Invoke();
    });
  }

  engine::SceneEvent<> e;
};

}  // namespace Rilv::Utils
