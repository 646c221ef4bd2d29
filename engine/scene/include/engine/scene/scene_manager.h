// The build list and scene loading. A load asked for during a frame happens at its end; the same
// index asked for twice loads once (the last request wins); an index outside the build list is
// refused with one error line and the current scene goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameObject;
class Scene;

class SceneManagerImpl {
 public:
  explicit SceneManagerImpl(Engine& engine);
  ~SceneManagerImpl();

  // Reads assetsDir/build.json: {"scenes": ["scenes/launch.json", ...]}. Throws SceneError.
  void LoadBuildList(const std::string& assetsDir);
  void SetBuildList(std::vector<std::string> scenePaths, std::string assetsDir);
  const std::vector<std::string>& BuildList() const { return buildList_; }
  const std::string& AssetsDir() const { return assetsDir_; }
  // The full path of a file of the assets folder; FileReadError (core/bounded_file.h) when the
  // name is absolute or leads out of the folder.
  std::string AssetPath(const std::string& relative) const;

  Scene& Active() { return *active_; }
  Scene* ActivePtr() { return active_.get(); }
  Scene& Persistent() { return *persistent_; }
  int SceneCount() const { return static_cast<int>(buildList_.size()); }

  // Queues a load for the end of the frame; false (and one error line) for a bad index.
  bool RequestLoad(int buildIndex);
  // Replaces the active scene now (end of frame, or the first scene). Throws SceneError when the
  // scene file is bad, leaving the current scene in place.
  void LoadNow(int buildIndex);
  // Loads a scene file that is not in the build list (tests, tools): build index -1.
  void LoadFile(const std::string& path, int buildIndex = -1);
  // Loads a scene file of the assets folder that is not in the build list (a demo), as build
  // index -1. While it is the active scene, a load of index -1 (its own, as a restart asks for)
  // reloads the same file. Throws SceneError.
  void LoadAssetFile(const std::string& relative);
  void LoadJson(const nlohmann::json& doc, const std::string& fileName, int buildIndex);
  // Runs the pending load, if any (end of frame).
  void ProcessPendingLoad();

  void MakePersistent(GameObject& object);
  // Files object and everything under it into scene `to` (a child lives in its root's scene);
  // the subsystems hear of it as of a persistent object's move. The hierarchy is left as it is.
  void MoveToScene(GameObject& object, Scene& to);
  // Every loaded scene: the active one, then the persistent one.
  std::vector<Scene*> Loaded();

 private:
  void Replace(std::unique_ptr<Scene> next);
  Engine& engine_;
  std::string assetsDir_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<int> pending_;
  std::string assetFile_;  // the active scene's file when LoadAssetFile loaded it
};

// The running engine's scenes, as components use them.
namespace SceneManager {
int ActiveSceneBuildIndex();
int SceneCountInBuildSettings();
void LoadScene(int buildIndex);
}  // namespace SceneManager

}  // namespace engine
