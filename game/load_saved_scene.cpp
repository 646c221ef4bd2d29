#include "game/load_saved_scene.h"

#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"

void LoadSavedScene::Start() {
  int target = 0;
  try {
    const int saved = engine::Settings::GetInt("lastLevel", kDefaultLevel);
    // -1 is what a level outside the build list stores: fall back to the first level.
    target = saved == -1 ? engine::SceneManager::ActiveSceneBuildIndex() + 1 : saved;
  } catch (...) {
    target = engine::SceneManager::ActiveSceneBuildIndex() + 1;
  }
  engine::SceneManager::LoadScene(target);
}
