#include "app/lib/game_setup.h"

#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "app/lib/component_catalogue.h"

namespace app {

engine::EngineOptions EngineOptionsFrom(const AppOptions& options) {
  engine::EngineOptions e;
  e.assetsDir = options.assetsDir;
  // RunHeadless puts its temporary folder into dataDir beforehand, so its runs do not reach this
  // default.
  e.dataDir = options.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : options.dataDir;
  e.seed = options.seed;
  return e;
}

void SetUpGame(engine::Engine& engine, const AppOptions& options) {
  // The settings file is read first, as the game starts: stale temporaries swept and a bad file
  // warned about before the build list is read and any scene loads.
  engine::SettingsStore::Of(engine);
  RegisterAllComponents(engine.registry());
  engine.scenes().LoadBuildList(options.assetsDir);
}

std::unique_ptr<engine::Engine> CreateGameEngine(const AppOptions& options) {
  auto engine = std::make_unique<engine::Engine>(EngineOptionsFrom(options));
  SetUpGame(*engine, options);
  return engine;
}

}  // namespace app
