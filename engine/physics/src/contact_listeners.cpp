#include "contact_listeners.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "physics_state.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

constexpr unsigned kContactHooks = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit;
constexpr unsigned kTriggerHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit;

std::int64_t GoneNow() {
  const Engine* e = Engine::TryCurrent();
  return e ? e->ObjectsGone() : -1;
}

std::int64_t Newest(const GameObject& o) {
  const auto& list = o.Components();
  return list.empty() ? -1 : list.back()->GetInstanceID();
}

void Collect(ContactListeners& l, const GameObject& o, const Component* skipA, const Component* skipB) {
  for (const auto& c : o.Components()) {
    if (c.get() == skipA || c.get() == skipB) continue;
    const bool contact = c->HasHooks(kContactHooks), trigger = c->HasHooks(kTriggerHooks);
    if (contact) l.contact.push_back(c.get());
    if (contact && c->HasHooks(kHookCollisionStay)) l.contactStay = true;
    if (trigger) l.trigger.push_back(c.get());
    if (trigger && c->HasHooks(kHookTriggerStay)) l.triggerStay = true;
    if (contact || trigger) l.alive.push_back(c->LifetimeToken());
  }
}

}  // namespace

const ContactListeners& ListenersOf(Collider& collider) {
  ColliderState& cs = collider.State();
  ContactListeners& l = cs.listeners;
  const GameObject& own = collider.gameObject();
  Rigidbody* body = cs.registered ? cs.body : nullptr;
  const GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
  const std::int64_t bodyId = body ? body->GetInstanceID() : -1;
  if (l.built && l.bodyId == bodyId && l.ownCount == own.Components().size() && l.ownNewest == Newest(own) &&
      (!bodyObject || (l.bodyCount == bodyObject->Components().size() && l.bodyNewest == Newest(*bodyObject))))
    return l;
  l.contact.clear();
  l.trigger.clear();
  l.alive.clear();
  l.contactStay = false;
  l.triggerStay = false;
  l.goneAt = GoneNow();  // everything listed is alive: it was just found on the objects
  Collect(l, own, &collider, body);
  if (bodyObject) Collect(l, *bodyObject, body, nullptr);
  l.ownCount = own.Components().size();
  l.ownNewest = Newest(own);
  l.bodyCount = bodyObject ? bodyObject->Components().size() : 0;
  l.bodyNewest = bodyObject ? Newest(*bodyObject) : -1;
  l.bodyId = bodyId;
  l.built = true;
  return l;
}

const ContactListeners& ListenersAt(Collider& collider, std::int64_t epoch, std::int64_t round) {
  ContactListeners& l = collider.State().listeners;
  // Nothing made since the lists were built (the epoch) and nothing freed since all of them were
  // last seen alive (the engine's count of objects gone): they are exactly right, and no listener's
  // lifetime token need be read. Between rounds as within one (a hook may destroy an object at once).
  if (l.built && l.epoch == epoch && l.goneAt == GoneNow()) {
    l.checkedIn = round;
    return l;
  }
  l.checkedIn = round;
  if (l.built && l.epoch == epoch) {
    bool allAlive = true;
    for (const auto& token : l.alive) allAlive = allAlive && !token.expired();
    if (allAlive) {
      l.goneAt = GoneNow();
      return l;
    }
  }
  ListenersOf(collider);
  l.epoch = epoch;
  return l;
}

bool MayBeHeard(Collider& collider, bool trigger, std::int64_t epoch) {
  ContactListeners& l = collider.State().listeners;
  if (!l.built || l.epoch != epoch) {
    ListenersOf(collider);
    l.epoch = epoch;
  }
  return trigger ? !l.trigger.empty() : !l.contact.empty();
}

}  // namespace engine
