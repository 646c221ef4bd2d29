// Registers the tween actions (TweenMove, TweenRotate, TweenScale) with the component registry.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterTweenComponents(ComponentRegistry& registry);
}  // namespace engine
