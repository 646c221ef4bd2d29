#include "game/load_saved_scene.h"

#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"

void LoadSavedScene::Start() {
  const int fallback = engine::SceneManager::ActiveSceneBuildIndex() + 1;
  int target = fallback;
  try {
    const int saved = engine::Settings::ReadInt("lastLevel", kDefaultLevel);
    // -1 is what a level outside the build list stores: fall back to the first level.
    const bool isLevel = saved >= 1 && saved < engine::SceneManager::SceneCountInBuildSettings();
    target = saved == -1 || !isLevel ? fallback : saved;
  } catch (...) {
    target = fallback;
  }
  engine::SceneManager::LoadScene(target);
}
