/*
 * Update ignores both times and does nothing; no state is kept.
 */
#include "engine/tween/tween_manager.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Update(double, double) {}

}  // namespace engine
