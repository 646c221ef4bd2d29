// Builds scene objects from scene and template files (JSON, comments allowed).
//
// Scene file:  {"name": "Level 1", "objects": [ object, ... ]}
// Object:      {"name", "layer", "tag", "active", "position", "rotation", "scale",
//               "components": [{"type": "Rigidbody", "mass": 2, ...}], "children": [ object ]}
// or a template instance: {"template": "templates/heel.json", <any object key as override>,
//               "components": [...] (added), "children": [...] (added),
//               "set": [{"path": "Body", "type": "Rigidbody", "field": "mass", "value": 3}]}
// A template file holds one object. Unknown keys, types, fields and methods are errors that name
// the file and the JSON pointer. Each file is read and parsed once per load.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class Scene;
class GameObject;

// What one load may build. A file past a limit is refused with an error naming the file and the
// place, before any recursion or memory use can grow with it (a hostile or broken file would
// otherwise overflow the stack or take gigabytes).
struct SceneLimits {
  // Objects nested inside one another, through "children" and template instances together.
  static constexpr int kMaxDepth = 100;
  // Templates whose objects use further templates, and so on.
  static constexpr int kMaxTemplateChain = 32;
  // Objects one load creates, the prototypes of template fields included.
  static constexpr int kMaxObjects = 100000;
};

class SceneLoader {
 public:
  SceneLoader(Engine& engine, std::string assetsDir);

  // Reads a JSON file with comments; throws SceneError for a missing file or invalid JSON.
  static nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName);

  // Creates the document's objects in scene (not yet awake). Throws SceneError.
  void Build(Scene& scene, const nlohmann::json& doc, const std::string& fileName);
  // Builds one template file on its own (checking): its references to scene objects ("/...")
  // are not resolved.
  void BuildTemplate(Scene& scene, const std::string& templateFile);
  // Loads every scene and template file the build list and the scenes name, and returns the
  // error messages (empty when all is well).
  static std::vector<std::string> CheckAll(Engine& engine, const std::string& assetsDir);

 private:
  Engine& engine_;
  std::string assetsDir_;
};

}  // namespace engine
