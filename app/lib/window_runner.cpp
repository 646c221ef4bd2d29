#include "app/lib/window_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "engine/window/sdl_input.h"

// Sanitizer builds: D-Bus, which SDL's X11 driver talks to, keeps a buffer it never frees; that
// is not ours to mend. Weak, so that a test binary's own list takes precedence.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions();
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace app {

namespace {
// A driver without a screen, which SDL picks by itself when no other comes up: the game would
// run unseen. Only a driver asked for by name may be one.
bool UnseenDriver(std::string* why) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string d = driver ? driver : "";
  if ((d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
    *why = "SDL found no display (set DISPLAY, or SDL_VIDEODRIVER)";
    return true;
  }
  return false;
}

// On success the video subsystem stays started (the caller quits it once the window holds its
// own start): started, quit and started again, SDL may come back on another driver, the
// offscreen one on a busy machine.
bool HasDisplay(std::string* why) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // Without any display named, asking SDL would only probe its drivers (and let them print).
  if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  if (UnseenDriver(why)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// The first screenshot-N.png that does not exist yet in dir, so that a new session keeps the
// shots of the last one.
std::string NextScreenshotPath(const std::string& dir, int* counter) {
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  for (;;) {
    const std::string name = "screenshot-" + std::to_string(++*counter) + ".png";
    const std::filesystem::path p = dir.empty() ? std::filesystem::path(name) : std::filesystem::path(dir) / name;
    if (!std::filesystem::exists(p, ec)) return p.string();
  }
}
}  // namespace

int RunWindowed(const engine::EngineOptions& engineOptions, const WindowOptions& wo,
                const std::function<void(engine::Engine&)>& setup) {
  std::string why;
  if (!HasDisplay(&why)) {
    std::fprintf(stderr, "heelwalker: no display to open a window on (%s)\n", why.c_str());
    return kExitNoDisplay;
  }
  engine::GLWindowOptions go;
  go.title = wo.title;
  go.width = wo.width;
  go.height = wo.height;
  go.fullscreen = wo.fullscreen;
  std::string error;
  std::unique_ptr<engine::GLWindow> window = engine::GLWindow::Create(go, &error);
  // The window holds the video subsystem from here; the check's hold goes.
  const bool unseen = window && UnseenDriver(&error);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (unseen) window.reset();
  if (!window) {
    std::fprintf(stderr, "heelwalker: no display to open a window on (%s)\n", error.c_str());
    return kExitNoDisplay;
  }

  if (!wo.fullscreen) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->Handle(), &ww, &wh);
    if (ww < wo.width || wh < wo.height)
      engine::Log::Info("the window is " + std::to_string(ww) + "x" + std::to_string(wh) + ", shrunk from " +
                        std::to_string(wo.width) + "x" + std::to_string(wo.height) + " to fit the screen");
  }

  int code = kExitOk;
  {
    engine::Engine eng(engineOptions);
    try {
      if (setup) setup(eng);
      engine::RenderSystem& render = eng.Subsystem<engine::RenderSystem>();
      eng.Subsystem<engine::AudioSystem>().EnableDevice();
      if (!wo.screenshotFile.empty()) render.ScheduleScreenshot(wo.screenshotFile, wo.screenshotAt);
      engine::InputState::Of(eng).SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
      if (wo.firstSceneFile.empty())
        eng.LoadFirstScene(wo.firstScene);
      else
        eng.scenes().LoadAssetFile(wo.firstSceneFile);
      if (wo.onFrame) wo.onFrame(eng);

      engine::SdlInput sdlInput;
      const Uint64 freq = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      int shotCount = 0;
      bool running = true;
      while (running) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->Handle(), &ww, &wh);
        const int dw = window->DrawableWidth(), dh = window->DrawableHeight();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
          if (ev.type == SDL_QUIT) running = false;
          if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            if (ev.key.keysym.sym == SDLK_ESCAPE) running = false;
            if (ev.key.keysym.sym == SDLK_F12)
              render.RequestScreenshot(NextScreenshotPath(wo.screenshotDir, &shotCount));
          }
          if (wo.onEvent && wo.onEvent(ev)) continue;
          sdlInput.Feed(ev, engine::InputState::Of(eng), ww, wh, dw, dh);
        }
        if (!running) break;
        engine::InputState::Of(eng).SetScreenSize(dw, dh);
        render.SetPresentSize(dw, dh);

        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as a quarter of a second at most.
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        if (dt > 0.25) dt = 0.25;
        last = now;
        if (wo.frameLength) dt = wo.frameLength(eng, dt);
        if (dt > 0) {
          if (wo.beforeFrame) wo.beforeFrame(eng, eng.clock().realtimeSinceStartup + dt);
          eng.RunFrame(dt);
          if (wo.onFrame) wo.onFrame(eng);
        } else {
          render.Render();
        }
        if (wo.beforeSwap) wo.beforeSwap(eng);
        window->Swap();
        if (!wo.screenshotFile.empty() && wo.quitAfterScreenshot) {
          const auto& written = render.ScreenshotsWritten();
          if (std::find(written.begin(), written.end(), wo.screenshotFile) != written.end()) running = false;
          for (const std::string& failed : render.ScreenshotsFailed())
            if (failed.rfind(wo.screenshotFile + ": ", 0) == 0) {
              running = false;
              code = kExitError;
            }
        }

        const int target = eng.clock().targetFrameRate;
        if (target > 0) {
          const double budget = 1.0 / target;
          const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
          if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
      }
      if (wo.beforeClose) wo.beforeClose(eng);
      render.ReleaseGpu();
    } catch (const engine::SceneError& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      code = kExitError;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      code = kExitError;
    }
    if (auto* r = eng.FindSubsystem<engine::RenderSystem>()) r->ReleaseGpu();
  }
  return code;
}

}  // namespace app
