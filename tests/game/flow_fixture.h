// Shared set-up of the level-flow tests: an engine with the flow's components registered, and a
// build list of real scene files in a temporary assets folder with its own data folder.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/register_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/register_components.h"
#include "ozk_utils/register_components.h"
#include "rilv_utils/register_components.h"
#include "tests/support/test_engine.h"

namespace flowtest {

inline void RegisterFlow(engine::Engine& e) {
  // Registering twice is harmless, so this holds also once the catalogue lists them.
  RegisterPhysicsComponents(e.registry());
  RegisterGameComponents(e.registry());
  RegisterRilvUtilsComponents(e.registry());
  RegisterOzkUtilsComponents(e.registry());
}

inline engine::EngineOptions Options(const std::string& assets, const std::string& data) {
  engine::EngineOptions o = hwtest::TestEngine::Quiet();
  o.assetsDir = assets;
  o.dataDir = data;
  return o;
}

// An engine over the given folders, flow components registered, build list read.
class FlowEngine : public hwtest::TestEngine {
 public:
  FlowEngine(const std::string& assets = "", const std::string& data = "")
      : hwtest::TestEngine(Options(assets, data)) {
    RegisterFlow(**this);
    if (!assets.empty()) (*this)->scenes().LoadBuildList(assets);
  }
  int Active() { return (*this)->scenes().Active().BuildIndex(); }
};

inline std::string SceneText(const nlohmann::json& objects) { return nlohmann::json{{"objects", objects}}.dump(2); }

inline nlohmann::json Object(const std::string& name, std::vector<nlohmann::json> components) {
  return {{"name", name}, {"components", components}};
}

inline const nlohmann::json kLaunchScene = nlohmann::json::array({Object("Launch", {{{"type", "LoadSavedScene"}}})});
inline const nlohmann::json kLevelScene =
    nlohmann::json::array({Object("Level", {{{"type", "LastSceneSaver"}}, {{"type", "LevelManager"}}})});

// Writes build.json and the scene files: index 0 is the launch scene, 1..levels are levels.
inline void WriteBuild(const hwtest::TempDir& assets, int levels, const nlohmann::json& launch = kLaunchScene,
                       const nlohmann::json& level = kLevelScene) {
  nlohmann::json list = nlohmann::json::array();
  assets.Write("scenes/launch.json", SceneText(launch));
  list.push_back("scenes/launch.json");
  for (int i = 1; i <= levels; ++i) {
    std::string file = "scenes/level" + std::to_string(i) + ".json";
    assets.Write(file, SceneText(level));
    list.push_back(file);
  }
  assets.Write("build.json", nlohmann::json{{"scenes", list}}.dump());
}

}  // namespace flowtest
