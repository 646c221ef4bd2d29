/*
 * Adds the tween action components to the registry, each under its class name as the string key.
 */
#include "engine/tween/register_components.h"

#include "engine/scene/component_registry.h"
#include "engine/tween/tween_action.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& registry) {
  registry.Add<TweenMove>("TweenMove");
  registry.Add<TweenRotate>("TweenRotate");
  registry.Add<TweenScale>("TweenScale");
}

}  // namespace engine
