/*
 * Checks saved asset files and reloads the active scene once none of them is bad. Tick takes the
 * watcher's changes, drops those that match content announced through ExpectOwnWrite, and runs
 * Check on the rest, which loads or builds each file apart from the running scene. broken_ and
 * order_ hold the same set of files and must change together: one gives the error, the other the
 * order. Only when both are empty does Tick call ReloadActive; then it rebuilds the list shown on
 * screen.
 */
#include "app/dev/live_reload.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace app::dev {

namespace fs = std::filesystem;

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const char* suffix) {
  // The size is compared first, since s.size() - n would wrap around for a string shorter than the
  // suffix.
  const size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// watcher_ is built from the member, not from the parameter, which has been moved from by then.
// This relies on assetsDir_ being declared before watcher_.
LiveReload::LiveReload(std::string assetsDir, SolutionChanged onSolution, AssetWatcher::Mode mode)
    : assetsDir_(std::move(assetsDir)), onSolution_(std::move(onSolution)), watcher_(assetsDir_, mode) {}

// Keeps one expected content for each file: a second write before the next report replaces the
// first.
void LiveReload::ExpectOwnWrite(const std::string& relativeFile, std::string content) {
  ownWrites_[relativeFile] = std::move(content);
}

bool LiveReload::Watched(const std::string& f) const {
  if (StartsWith(f, "scenes/") || StartsWith(f, "templates/")) return EndsWith(f, ".json");
  return StartsWith(f, "solutions/") && EndsWith(f, ".txt");
}

std::string LiveReload::Check(engine::Engine& engine, const std::string& f) {
  const fs::path full = fs::path(assetsDir_) / f;
  std::error_code ec;
  if (!fs::exists(full, ec)) return "";  // removed: whoever used it will say so when loaded
  try {
    if (StartsWith(f, "solutions/")) {
      // The result is dropped; only whether loading throws matters here.
      engine::InputTimeline::Load(full.string());
    } else if (StartsWith(f, "templates/")) {
      // Built for real, but into a local scene that ends with this branch, so faults that show
      // only while building are found too.
      engine::Scene scratch("check", -1, f);
      engine::SceneLoader(engine, assetsDir_).BuildTemplate(scratch, f);
    } else {
      engine::Scene scratch("check", -1, f);
      const nlohmann::json doc = engine::SceneLoader::ReadJsonFile(full.string(), f);
      engine::SceneLoader(engine, assetsDir_).Build(scratch, doc, f);
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

bool LiveReload::ReloadActive(engine::Engine& engine, std::string* error) {
  engine::Scene& active = engine.scenes().Active();
  const int index = active.BuildIndex();
  // Copied, because the load may end the scene that active refers to and the path is still needed
  // for the log.
  const std::string file = active.Path();
  engine::Camera* before = engine::Camera::main();
  const bool hadCamera = before != nullptr;
  engine::Vector3 position;
  engine::Quaternion rotation;
  if (before) {
    // The pose is kept as values, since the camera itself may go away with the old scene.
    position = before->transform().Position();
    rotation = before->transform().Rotation();
  }
  // A scene with a build index is loaded by that index; a negative one leaves only the file path
  // to load it by.
  try {
    if (index >= 0)
      engine.scenes().LoadNow(index);
    else
      engine.scenes().LoadAssetFile(file);
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  // The main camera is asked for again, as the pointer from before the load may no longer be
  // valid.
  if (engine::Camera* after = engine::Camera::main(); hadCamera && after)
    after->transform().SetPositionAndRotation(position, rotation);
  ++reloads_;
  engine::Log::Info("live reload: " + file + " reloaded");
  return true;
}

bool LiveReload::Tick(engine::Engine& engine) {
  std::vector<std::string> changed;
  for (const std::string& f : watcher_.Changes()) {
    if (!Watched(f)) continue;
    auto own = ownWrites_.find(f);
    if (own != ownWrites_.end()) {
      const bool same = ReadText(fs::path(assetsDir_) / f) == own->second;
      // Forgotten whether it matched or not, so it excuses one report. If the file was saved again
      // by hand in between, the content differs and counts as a change.
      ownWrites_.erase(own);
      if (same) continue;
    }
    changed.push_back(f);
  }
  if (changed.empty()) return false;

  // The files saved now, then those still bad from before: a fix elsewhere clears nothing else.
  for (const std::string& f : changed) {
    std::string why = Check(engine, f);
    // Taken out first, so a file that is still bad moves to the front without being listed twice:
    // [b, a] becomes [a, b] when a is saved.
    order_.erase(std::remove(order_.begin(), order_.end(), f), order_.end());
    if (why.empty()) {
      broken_.erase(f);
    } else {
      broken_[f] = why;
      order_.insert(order_.begin(), f);
    }
    if (why.empty() && StartsWith(f, "solutions/") && onSolution_)
      onSolution_(f, engine::InputTimeline::Load((fs::path(assetsDir_) / f).string()).Events());
  }
  for (auto it = order_.begin(); it != order_.end();) {
    // Files in changed were checked just above. The others are checked again because their error
    // may lie in a file saved now, such as a template that a scene uses.
    if (std::find(changed.begin(), changed.end(), *it) == changed.end()) {
      std::string why = Check(engine, *it);
      if (why.empty()) {
        broken_.erase(*it);
        it = order_.erase(it);
        continue;
      }
      broken_[*it] = why;
    }
    ++it;
  }

  bool reloaded = false;
  reloadError_.clear();
  // One bad file holds the reload back, even if the active scene does not use it. A good solution
  // file also leads to a reload.
  if (broken_.empty()) {
    reloaded = ReloadActive(engine, &reloadError_);
  } else {
    engine::Log::Warning("live reload: " + broken_[order_.front()] + " (the running scene goes on)");
  }
  shown_.clear();
  for (const std::string& f : order_) shown_.push_back(broken_[f]);
  if (!reloadError_.empty()) shown_.push_back(reloadError_);
  return reloaded;
}

}  // namespace app::dev
