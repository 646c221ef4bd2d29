// DevTools: the level designer's tools in the window (--dev): live reload of the assets, the
// inspector, the time keys, wireframes and screenshots with the tools on them. They hang on the
// window runner's hooks only; a run without --dev builds none of this.
//
// Keys: F1 inspector, F5 pause, F6 one frame, F7 one physics step, F8 slow motion, F9 wireframes,
// F10 a screenshot with the tools (F12 stays the game's own). With the inspector shown, a right
// click in the game view, or a left click while paused, selects the object under the pointer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/dev/live_reload.h"
#include "app/dev/time_controls.h"
#include "app/lib/window_runner.h"

namespace app::dev {

class Inspector;
class Overlay;

struct DevToolsOptions {
  std::string assetsDir;
  double fixedFrameDt = 0;       // > 0: every frame that long (--record)
  std::string screenshotDir;     // where F10 saves
  std::string screenshotFile;    // --screenshot with --dev: taken with the tools, then the window closes
  double screenshotAt = 0;       // real seconds, as --at
  bool inspectorShown = true;
  LiveReload::SolutionChanged onSolution;
  // A frame of another length ran (a physics step by hand): the recorder notes it.
  std::function<void(double frameDt)> onIrregularFrame;
  AssetWatcher::Mode watch = AssetWatcher::Mode::Best;
};

class DevTools {
 public:
  explicit DevTools(DevToolsOptions options);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  // Sets the window's frameLength, onEvent, beforeSwap and beforeClose hooks, keeping what was
  // there before (the recorder's fixed frame length becomes the tools' own).
  void Install(WindowOptions& window);

  LiveReload& Reload() { return reload_; }
  TimeControls& Time() { return time_; }
  Inspector& Panel() { return *inspector_; }
  void ShowWireframes(bool shown) { wireframes_ = shown; }
  // Saves the next shown frame, tools included, as a PNG.
  void RequestScreenshot(std::string path) { shotPath_ = std::move(path); }
  // Screenshots written so far.
  int ScreenshotsWritten() const { return shotsWritten_; }

 private:
  bool OnEvent(const SDL_Event& e);
  void BeforeSwap(engine::Engine& engine);
  void Close();
  DevToolsOptions options_;
  LiveReload reload_;
  TimeControls time_;
  std::unique_ptr<Inspector> inspector_;
  std::unique_ptr<Overlay> overlay_;  // ImGui's context and drawing, made with the first frame
  bool wireframes_ = false;
  bool gamePointer_ = false;  // the game holds a press that began in its view
  std::string shotPath_;
  int shotsWritten_ = 0, shotCounter_ = 0;
  bool timedShotDone_ = false;
};

}  // namespace app::dev
