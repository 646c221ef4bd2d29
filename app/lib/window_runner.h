// The window mode of the game: an SDL window with a GL context, SDL input fed to the engine, a
// frame loop that honours the frame-rate target, sound on, and screenshots (F12, or one at a
// given time; F12 saves one under the data folder). It quits on window close or Escape.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"

union SDL_Event;

namespace app {

struct WindowOptions {
  int width = 720;   // portrait, like a phone
  int height = 1280;
  bool fullscreen = false;
  std::string screenshotFile;   // "" : none
  double screenshotAt = 0;      // seconds of real time since launch
  bool quitAfterScreenshot = true;
  std::string title = "Heelwalker";
  int firstScene = 0;           // build index to start from
  std::string firstSceneFile;   // or this scene file of the assets folder ("" : the build index)
  std::string screenshotDir;    // where F12 saves screenshot-N.png ("" : the current folder)
  // Runs after the first scene has loaded and after every frame (the trace).
  std::function<void(engine::Engine&)> onFrame;
  // Runs before each frame with the real time at which it will end (after the window's own
  // input): --autoplay feeds its solutions here.
  std::function<void(engine::Engine&, double frameEnd)> beforeFrame;
  // Hooks of the tools (--record, --dev). frameLength: the length of the coming frame given the
  // real time since the last one, 0 to run none and draw the last one again (paused); unset: the
  // real time. onEvent: each SDL event before the game's input; true keeps it from the game.
  // beforeSwap: after the frame is drawn and before it is shown (overlays); beforeClose: once the
  // loop has ended, while the GL context still lives.
  std::function<double(engine::Engine&, double realDt)> frameLength;
  std::function<bool(const SDL_Event&)> onEvent;
  std::function<void(engine::Engine&)> beforeSwap;
  std::function<void(engine::Engine&)> beforeClose;
};

// Exit codes of RunWindowed.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;      // a scene could not be loaded, the renderer failed
inline constexpr int kExitNoDisplay = 3;  // no display to open a window on (one line said so)

// Runs the game in a window until it is closed. setup runs once on the new engine before the
// first scene loads (register the components there); then build index firstScene is loaded.
int RunWindowed(const engine::EngineOptions& engineOptions, const WindowOptions& window,
                const std::function<void(engine::Engine&)>& setup = {});

}  // namespace app
