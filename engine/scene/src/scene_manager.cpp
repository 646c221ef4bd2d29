/*
 * Keeps two scenes: an active one that every load replaces, and a persistent one that loads leave
 * alone. A load by index takes two steps: RequestLoad only checks and records the index, and
 * ProcessPendingLoad later does the work, so a request made by running game code does not destroy
 * the scene under it. LoadNow, LoadFile and LoadAssetFile differ in how they find the JSON, then
 * meet in LoadJson, which builds the new scene in full before Replace swaps it in. The build list
 * must be set before any load by index can succeed.
 */
#include "engine/core/bounded_file.h"
#include "engine/scene/scene_manager.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_loader.h"

namespace engine {

// The placeholder scene gives Replace something to unload at the first load. Index -1 marks both
// scenes as coming from no build list entry.
SceneManagerImpl::SceneManagerImpl(Engine& engine) : engine_(engine) {
  active_ = std::make_unique<Scene>("Untitled", -1, "");
  active_->SetAwake();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, "");
  persistent_->SetPersistent(true);
  persistent_->SetAwake();
}

SceneManagerImpl::~SceneManagerImpl() {
  // Both scenes are unloaded before either is freed, so code that runs during unloading still
  // finds the two objects alive.
  for (Scene* s : {active_.get(), persistent_.get()})
    if (s) engine_.UnloadScene(*s);
  active_.reset();
  persistent_.reset();
}

void SceneManagerImpl::LoadBuildList(const std::string& assetsDir) {
  std::string file = (std::filesystem::path(assetsDir) / "build.json").string();
  nlohmann::json doc = SceneLoader::ReadJsonFile(file, "build.json");
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw SceneError("build.json", "/scenes", "expected an array of scene files");
  // Entries gather in a local list, so a bad one throws before the current build list is touched.
  std::vector<std::string> scenes;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    if (!doc["scenes"][i].is_string())
      throw SceneError("build.json", "/scenes/" + std::to_string(i), "expected a scene file name");
    scenes.push_back(doc["scenes"][i].get<std::string>());
  }
  if (scenes.empty()) throw SceneError("build.json", "/scenes", "the build list is empty: it needs the launch scene at least");
  SetBuildList(std::move(scenes), assetsDir);
}

void SceneManagerImpl::SetBuildList(std::vector<std::string> scenePaths, std::string assetsDir) {
  buildList_ = std::move(scenePaths);
  assetsDir_ = std::move(assetsDir);
}

std::string SceneManagerImpl::AssetPath(const std::string& relative) const { return ConfinedAssetPath(assetsDir_, relative); }

namespace {
// A build list entry or a demo's name that leads out of the assets folder is a bad scene file.
std::string SceneFilePath(const SceneManagerImpl& scenes, const std::string& relative) {
  try {
    return scenes.AssetPath(relative);
  } catch (const FileReadError& e) {
    // Rethrown as SceneError, the type ProcessPendingLoad reports as a refused load.
    throw SceneError(e.what());
  }
}
}  // namespace

bool SceneManagerImpl::RequestLoad(int buildIndex) {
  // -1 is what ActiveSceneBuildIndex gives for a scene loaded by LoadAssetFile, so reloading the
  // current scene by its own index works there too.
  if (buildIndex == -1 && !assetFile_.empty()) {
    pending_ = -1;
    return true;
  }
  // With 3 scenes, 0 to 2 pass and 3 is refused. A refusal leaves an earlier pending request in
  // place; an accepted one overwrites it, so the last request wins.
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
               std::to_string(SceneCount()) + " scenes; the current scene goes on");
    return false;
  }
  pending_ = buildIndex;
  return true;
}

void SceneManagerImpl::ProcessPendingLoad() {
  if (!pending_) return;
  int index = *pending_;
  // Cleared before loading, so a failed load is not retried at the next call and a request made
  // during the load is kept for that call.
  pending_.reset();
  try {
    if (index == -1 && !assetFile_.empty())
      LoadAssetFile(assetFile_);
    else
      LoadNow(index);
  } catch (const SceneError& e) {
    Log::Error(std::string("cannot load scene: ") + e.what());
  } catch (const std::exception& e) {
    // Whatever else a bad file provokes, a level asked for mid-game is refused, not the run ended.
    Log::Error("cannot load scene " + std::to_string(index) + ": " + e.what());
  }
}

void SceneManagerImpl::LoadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw SceneError("build.json", "/scenes", "no scene at index " + std::to_string(buildIndex));
  const std::string& file = buildList_[static_cast<size_t>(buildIndex)];
  nlohmann::json doc = SceneLoader::ReadJsonFile(SceneFilePath(*this, file), file);
  LoadJson(doc, file, buildIndex);
}

void SceneManagerImpl::LoadFile(const std::string& path, int buildIndex) {
  nlohmann::json doc = SceneLoader::ReadJsonFile(path, path);
  LoadJson(doc, path, buildIndex);
}

void SceneManagerImpl::LoadAssetFile(const std::string& relative) {
  nlohmann::json doc = SceneLoader::ReadJsonFile(SceneFilePath(*this, relative), relative);
  const std::string file = relative;  // the argument may be assetFile_ itself, which LoadJson clears
  LoadJson(doc, file, -1);
  assetFile_ = file;
}

void SceneManagerImpl::LoadJson(const nlohmann::json& doc, const std::string& fileName, int buildIndex) {
  // Without a string "name", the file's stem serves: "levels/intro.json" gives "intro".
  std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                         ? doc["name"].get<std::string>()
                         : std::filesystem::path(fileName).stem().string();
  auto next = std::make_unique<Scene>(name, buildIndex, fileName);
  // Build throws on bad data while the active scene is still untouched, which is what lets a
  // refused load leave the game running.
  SceneLoader(engine_, assetsDir_).Build(*next, doc, fileName);
  Replace(std::move(next));
  // Cleared only after success; LoadAssetFile sets it again once this returns.
  assetFile_.clear();
  engine_.frameRecord().loads.push_back(buildIndex);
}

void SceneManagerImpl::Replace(std::unique_ptr<Scene> next) {
  // The old scene stays the active one while it unloads, so that its hooks find a scene to create in.
  engine_.UnloadScene(*active_);
  engine_.ForEachSubsystem([&](EngineSubsystem& s) { s.OnSceneUnloaded(*active_); });
  active_ = std::move(next);
  engine_.ForEachSubsystem([&](EngineSubsystem& s) { s.OnSceneCreated(*active_); });
  // Subsystems have heard of the scene by now, so they know it before any of its objects wakes.
  active_->SetAwake();
  for (GameObject* root : active_->RootObjects()) engine_.Awaken(*root);
}

void SceneManagerImpl::MakePersistent(GameObject& object) {
  if (&object.scene() == persistent_.get() || object.IsDestroying()) return;
  // Only the object's own subtree moves, so it must first leave a parent that stays behind.
  if (object.transform().Parent()) object.transform().SetParent(nullptr, true);
  MoveToScene(object, *persistent_);
}

void SceneManagerImpl::MoveToScene(GameObject& object, Scene& to) {
  Scene& from = object.scene();
  if (&from == &to) return;
  std::vector<GameObject*> subtree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    subtree.push_back(&o);
    for (Transform* c : o.transform().Children()) collect(c->gameObject());
  };
  collect(object);
  // The subtree is listed in full, parents first, before ownership of any object changes hands.
  for (GameObject* o : subtree) {
    auto owned = o->scene().Release(*o);
    if (owned) to.Adopt(std::move(owned));
  }
  // Sent once, for the top object only; a subsystem that tracks descendants has to walk them
  // itself.
  engine_.ForEachSubsystem([&](EngineSubsystem& s) { s.OnObjectMoved(object, from, to); });
}

std::vector<Scene*> SceneManagerImpl::Loaded() { return {active_.get(), persistent_.get()}; }

namespace SceneManager {
int ActiveSceneBuildIndex() { return Engine::Current().scenes().Active().BuildIndex(); }
int SceneCountInBuildSettings() { return Engine::Current().scenes().SceneCount(); }
void LoadScene(int buildIndex) { Engine::Current().scenes().RequestLoad(buildIndex); }
}  // namespace SceneManager

}  // namespace engine
