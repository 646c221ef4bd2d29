// The shipped game as the benchmarks play it: the assets folder and its build list.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace hwbench {

// HW_ASSETS_DIR, or the source tree's assets folder.
inline std::string AssetsDir() {
  if (const char* d = std::getenv("HW_ASSETS_DIR")) return d;
  return (std::filesystem::path(HW_SOURCE_DIR) / "assets").string();
}

// The build list's scenes, read by a quiet engine of its own (before any benchmark's engine).
inline std::vector<std::string> ShippedScenes() {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  e.scenes().LoadBuildList(AssetsDir());
  return e.scenes().BuildList();
}

}  // namespace hwbench
