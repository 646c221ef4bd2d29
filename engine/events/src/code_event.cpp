/*
 * Reads the running engine's current component and decides whether a subscriber is gone.
 */
#include "engine/events/code_event.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine::code_event {

const Object* CurrentSubscriber() {
  Engine* e = Engine::TryCurrent();
  return e ? e->CurrentComponent() : nullptr;
}

bool SubscriberGone(const Object* subscriber, const std::weak_ptr<const Object*>& token) {
  // This comes first: the dynamic_cast below reads the object, which may no longer exist once its
  // token has expired.
  if (token.expired()) return true;
  auto* c = dynamic_cast<const Component*>(subscriber);
  return c && c->IsDestroyed();
}

}  // namespace engine::code_event
