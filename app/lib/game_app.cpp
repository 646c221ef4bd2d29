#include "app/lib/game_app.h"

#include <cstdio>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/headless_runner.h"
#include "app/lib/window_runner.h"
#include "engine/scene/scene_loader.h"
#include "game/component_catalogue.h"

namespace app {

namespace {

int CheckScenes(const AppOptions& options) {
  engine::EngineOptions eo;
  eo.echoLog = false;
  engine::Engine engine(eo);
  RegisterAllComponents(engine.registry());
  auto errors = engine::SceneLoader::CheckAll(engine, options.assetsDir);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "heelwalker: %zu problem(s) in the scenes under %s\n", errors.size(), options.assetsDir.c_str());
    return 1;
  }
  std::printf("heelwalker: every scene and template under %s is valid\n", options.assetsDir.c_str());
  return 0;
}

int RunWindow(const AppOptions& options) {
  WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  w.screenshotFile = options.screenshotFile;
  w.screenshotAt = options.screenshotAt;
  w.firstScene = options.sceneIndex.value_or(0);
  w.firstSceneFile = options.sceneFile;
  return RunWindowed(EngineOptionsFrom(options), w, [&](engine::Engine& e) { SetUpGame(e, options); });
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  AppOptions options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "heelwalker: %s\n\n%s", e.what(), UsageText().c_str());
    return 2;
  }
  switch (options.mode) {
    case AppOptions::Mode::Help: std::printf("%s", UsageText().c_str()); return 0;
    case AppOptions::Mode::CheckScenes: return CheckScenes(options);
    case AppOptions::Mode::Headless: return RunHeadless(options);
    case AppOptions::Mode::Window: return RunWindow(options);
  }
  return 1;
}

}  // namespace app
