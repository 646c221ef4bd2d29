// LiveReload: when a scene, template or solution file under the assets folder is saved, checks
// it and reloads the active scene; a file that the checker refuses leaves the running scene as
// it is and keeps its error (file, JSON pointer or line, and what was expected) for the screen
// until the file is good again. Runs between frames, from the window's dev tools.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dev/asset_watcher.h"
#include "engine/core/engine.h"
#include "engine/input/input_timeline.h"

namespace app::dev {

class LiveReload {
 public:
  // A good solution file that was saved: its path under the assets folder and its events
  // (--autoplay takes them for that level).
  using SolutionChanged = std::function<void(const std::string& file, const std::vector<engine::InputTimeline::Event>&)>;

  LiveReload(std::string assetsDir, SolutionChanged onSolution = {},
             AssetWatcher::Mode mode = AssetWatcher::Mode::Best);

  // Between frames. Returns true when the active scene was reloaded. The main camera keeps its
  // pose across the reload, so the view stays where the designer was looking; the level's own
  // cameras then go on from there.
  bool Tick(engine::Engine& engine);

  // The checker's errors of the files that are bad now, the file saved last first; empty when
  // every watched file is good.
  const std::vector<std::string>& Errors() const { return shown_; }
  int Reloads() const { return reloads_; }
  // A file the tools wrote themselves (an inspector edit saved into its scene file): that
  // content, when the watcher reports it, is not a reason to reload.
  void ExpectOwnWrite(const std::string& relativeFile, std::string content);

 private:
  bool Watched(const std::string& relative) const;
  // The checker's verdict on one file: "" when good.
  std::string Check(engine::Engine& engine, const std::string& relative);
  bool ReloadActive(engine::Engine& engine, std::string* error);
  std::string assetsDir_;
  SolutionChanged onSolution_;
  AssetWatcher watcher_;
  std::map<std::string, std::string> broken_;  // file -> its error
  std::vector<std::string> order_;             // broken files, the one saved last first
  std::vector<std::string> shown_;
  std::string reloadError_;                    // the active scene's own, when its load failed
  std::map<std::string, std::string> ownWrites_;
  int reloads_ = 0;
};

}  // namespace app::dev
