/*
 * Forwards enabling and coroutine calls to the running engine, and answers type and activity
 * questions from what the owning game object and the registry have set.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/scene/component_registry.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::TypeName() const {
  static const std::string unregistered = "Component";
  return type_ ? type_->name : unregistered;
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Engine::Current().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  // A component not attached yet has no owner and counts as inactive. Destruction sets its mark
  // before OnDisable runs, so the hook already sees false.
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroying();
}

void Component::StartCoroutine(Routine routine) { Engine::Current().routines().Start(*this, std::move(routine)); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace engine
