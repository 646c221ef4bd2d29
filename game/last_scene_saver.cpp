/*
 * Stores the reported index unchecked; LoadSavedScene does the range check on reading.
 */
#include "game/last_scene_saver.h"

#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"

void LastSceneSaver::Awake() { engine::Settings::SetInt("lastLevel", engine::SceneManager::ActiveSceneBuildIndex()); }
