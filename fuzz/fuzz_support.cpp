#include "fuzz/fuzz_support.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace fuzz {

std::string AssetsDir() {
  if (const char* env = std::getenv("HEELWALKER_ASSETS"); env && *env) return env;
  return HW_ASSETS_DIR;
}

std::unique_ptr<engine::Engine> MakeEngine() {
  engine::EngineOptions options;
  options.echoLog = false;  // hooks that fail log a line a frame; the fuzzer's output stays readable
  options.assetsDir = AssetsDir();
  auto e = std::make_unique<engine::Engine>(options);
  RegisterAllComponents(e->registry());
  e->scenes().SetBuildList({"fuzz.json"}, options.assetsDir);
  return e;
}

}  // namespace fuzz
