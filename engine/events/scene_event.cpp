/*
 * Carries out two steps of firing an event: noting it in the engine's frame record, and calling
 * one listener, with failures logged by event and listener name.
 */
#include "engine/events/scene_event.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void SceneEventBase::RecordFired() const {
  Engine* e = Engine::TryCurrent();
  if (!e || !owner_) return;
  e->frameRecord().events.push_back({owner_->gameObject().Path(), owner_->TypeName(), name_});
}

void SceneEventBase::CallListener(const ListenerSpec& l, const void* eventArg) const {
  Object* target = l.target.Get();
  // A target can still be reachable while it is being destroyed; it is not called then either.
  if (!target || target->IsDestroying()) {
    Log::Error("event " + name_ + ": listener " + l.targetName + " is gone");
    return;
  }
  try {
    // An argument fixed on the listener wins over the event's own.
    if (l.staticArg)
      l.method->invoke1(*target, l.staticArg.get());
    else if (l.method->param)
      l.method->invoke1(*target, eventArg);
    else
      l.method->invoke0(*target);
  } catch (const std::exception& ex) {
    Log::Error("event " + name_ + ": listener " + l.targetName + ": " + ex.what());
  }
}

}  // namespace engine
