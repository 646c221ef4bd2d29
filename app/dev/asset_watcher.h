// AssetWatcher: tells which files under the assets folder were written since it was last asked,
// for live reload. On Linux it listens to the kernel (inotify, every folder of the tree, new
// folders as they come), so a quiet tree costs one non-blocking read a frame; elsewhere it looks
// at the files' sizes and times at most twice a second, never at their contents.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app::dev {

class AssetWatcher {
 public:
  // Watches root and everything below it. Never throws: a tree that cannot be watched logs one
  // warning and reports nothing.
  enum class Mode { Best, Polling };
  explicit AssetWatcher(std::string root, Mode mode = Mode::Best);
  ~AssetWatcher();
  AssetWatcher(const AssetWatcher&) = delete;
  AssetWatcher& operator=(const AssetWatcher&) = delete;

  // Files written, created, moved in or removed since the last call, relative to the root with
  // '/' separators ("scenes/level1.json"), each once, sorted.
  std::vector<std::string> Changes();
  // True when the kernel's notification serves, false when polling.
  bool Notified() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app::dev
