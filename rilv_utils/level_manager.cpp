/*
 * Turns button calls into scene loads and a pause flag; the flag takes effect in Update, and
 * OnDestroy undoes the freeze.
 */
#include "rilv_utils/level_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"

namespace Rilv::Utils {

void LevelManager::Next() {
  int n = engine::SceneManager::ActiveSceneBuildIndex() + 1;
  // With five scenes the last index is 4, so n becomes 5 and wraps to 1.
  if (n == engine::SceneManager::SceneCountInBuildSettings()) n = kFirstLevel;
  engine::Log::Info("loading next : " + std::to_string(n));
  engine::SceneManager::LoadScene(n);
}

void LevelManager::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneBuildIndex()); }

void LevelManager::PauseGame() { _isPaused = true; }

void LevelManager::Update() {
  if (!_isPaused) return;
  engine::Time::SetTimeScale(0);
  engine::Time::SetFixedDeltaTime(0);
}

// Runs whether or not the game was paused, so other changes of speed are reset too.
void LevelManager::OnDestroy() {
  engine::Time::SetTimeScale(kNormalTimeScale);
  engine::Time::SetFixedDeltaTime(kNormalFixedStep);
}

}  // namespace Rilv::Utils
