/*
 * Checks the layer of the entering collider's own object, then leaves the load to the time
 * manager. The job captures nothing, so it needs no live zone.
 */
#include "rilv_utils/end_zone.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "rilv_utils/time_manager.h"

namespace Rilv::Utils {

void EndZone::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().Layer() != kPlayerLayer) return;
  TimeManager::Instance().DoWithDelay(kDelay, [] {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneBuildIndex() + 1);
  });
}

}  // namespace Rilv::Utils
