// What every way of running the game shares: the engine's options from the command line, and an
// engine with every component registered and the build list read.
#pragma once

#include <memory>

#include "app/lib/app_options.h"
#include "engine/core/engine.h"

namespace app {

engine::EngineOptions EngineOptionsFrom(const AppOptions& options);
// Registers every component and reads the build list; throws engine::SceneError when build.json
// is bad.
void SetUpGame(engine::Engine& engine, const AppOptions& options);
std::unique_ptr<engine::Engine> CreateGameEngine(const AppOptions& options);

}  // namespace app
