/*
 * Passes the collider of each trigger callback through one shared layer test before invoking the
 * matching scene event. Layer and mask are read anew at every callback, so an object that changes
 * layer while inside can be reported entering but not leaving.
 */
#include "ozk_utils/on_trigger_event.h"

#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

void OnTriggerEvent::Describe(engine::ComponentType<OnTriggerEvent>& t) {
  t.Field("layerMask", &OnTriggerEvent::layerMask);
  t.Field("OnEnter", &OnTriggerEvent::OnEnter);
  t.Field("OnExit", &OnTriggerEvent::OnExit);
  t.Field("OnStay", &OnTriggerEvent::OnStay);
}

bool OnTriggerEvent::Relayed(const engine::Collider& other) const {
  return layerMask.Contains(other.gameObject().Layer());
}

void OnTriggerEvent::OnTriggerEnter(engine::Collider& other) {
  if (Relayed(other)) OnEnter.Invoke(other);
}
void OnTriggerEvent::OnTriggerStay(engine::Collider& other) {
  if (Relayed(other)) OnStay.Invoke(other);
}
void OnTriggerEvent::OnTriggerExit(engine::Collider& other) {
  if (Relayed(other)) OnExit.Invoke(other);
}

}  // namespace Ozk::Utils
