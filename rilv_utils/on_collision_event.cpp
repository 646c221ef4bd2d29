/*
 * Passes both contact hooks through one layer test, Relayed, and invokes the matching event with
 * the same record when it succeeds.
 */
#include "rilv_utils/on_collision_event.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

void OnCollisionEvent::Describe(engine::ComponentType<OnCollisionEvent>& t) {
  t.Field("layerMask", &OnCollisionEvent::layerMask);
  t.Field("OnEnter", &OnCollisionEvent::OnEnter);
  t.Field("OnExit", &OnCollisionEvent::OnExit);
}

bool OnCollisionEvent::Relayed(const engine::Collision& c) const {
  // The other party: the object of its rigid body, else of its collider.
  const engine::GameObject* other = c.gameObject();
  // The body's object takes precedence: a collider on a child object is judged by the layer of the
  // body it belongs to, not its own.
  if (!other && c.collider()) other = &c.collider()->gameObject();
  // With neither object present the result is false and no event fires.
  return other && layerMask.Contains(other->Layer());
}

void OnCollisionEvent::OnCollisionEnter(const engine::Collision& c) {
  if (Relayed(c)) OnEnter.Invoke(c);
}

void OnCollisionEvent::OnCollisionExit(const engine::Collision& c) {
  if (Relayed(c)) OnExit.Invoke(c);
}

}  // namespace Rilv::Utils
