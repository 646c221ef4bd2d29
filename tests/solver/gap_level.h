// A level of two platforms and the gap between them, in an assets folder of its own beside the
// game's templates and sounds: the character starts on "Start", the end zone sits on "Far", and
// the gap is as wide as the test asks (a hop from rest goes about 6 m).
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/test_engine.h"

namespace solvertest {

inline std::string GameAssets() {
  const char* d = std::getenv("HW_SOURCE_DIR");
  return (std::filesystem::path(d ? d : ".") / "assets").string();
}

class GapLevel {
 public:
  // farZ: where the far platform's centre is, metres along the hops (the start's is at 0.8).
  explicit GapLevel(double farZ) {
    for (const char* shared : {"templates", "sounds", "textures"})
      std::filesystem::create_directory_symlink(std::filesystem::path(GameAssets()) / shared,
                                                std::filesystem::path(assets.path()) / shared);
    assets.Write("build.json", R"({"scenes": ["scenes/launch.json", "scenes/gap.json", "scenes/after.json"]})");
    assets.Write("scenes/launch.json", R"({"name": "launch", "objects": []})");
    assets.Write("scenes/after.json", R"({"name": "after", "objects": []})");
    const std::string z = std::to_string(farZ);
    assets.Write("scenes/gap.json", R"({"name": "gap", "objects": [
      {"name": "Level", "components": [{"type": "LevelManager"}, {"type": "TimeManager"}]},
      {"name": "Start", "position": [0, -0.4, 0.8], "components": [{"type": "BoxCollider", "size": [3, 0.8, 4]}]},
      {"template": "templates/character.json", "name": "Player", "position": [0, 0.05, 0], "rotation": [0, 180, 0]},
      {"name": "Far", "position": [0, -0.4, )" + z + R"(], "components": [{"type": "BoxCollider", "size": [3, 0.8, 3]}]},
      {"name": "EndZone", "position": [0, 1.2, )" + z + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 2.4, 3]}, {"type": "EndZone"},
        {"type": "OnTriggerEvent", "layerMask": {"layers": [8]},
         "OnEnter": [{"target": "/Player", "component": "PMFlipper", "method": "Win"}]}]}
    ]})");
  }
  const std::string& Path() const { return assets.path(); }

 private:
  hwtest::TempDir assets;
};

}  // namespace solvertest
