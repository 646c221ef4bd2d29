/*
 * Takes one picture of a run that shows no window. Start opens a hidden GL window, tells the
 * engine the screen size and schedules the shot with the render system, which does the drawing and
 * the saving as the caller plays the engine on. Done and Failure only look the file name up in the
 * render system's lists, and only while this object's engine is the current one.
 */
#include "app/lib/window_screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "engine/window/gl_window.h"

namespace app {

std::unique_ptr<OffscreenScreenshot> OffscreenScreenshot::Start(engine::Engine& eng, const std::string& file,
                                                                 double at, int width, int height,
                                                                 std::string* error) {
  // With no display at all, SDL would probe its Wayland driver first, which prints a warning
  // about XDG_RUNTIME_DIR: go straight to the offscreen driver a headless run needs anyway.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  engine::GLWindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  o.resizable = false;
  auto window = engine::GLWindow::Create(o, error);
  if (!window) return nullptr;
  // The engine is touched only from here on, so a window that could not be created leaves its
  // screen size and its drawing as they were.
  engine::InputState::Of(eng).SetScreenSize(width, height);
  engine::RenderSystem& r = eng.Subsystem<engine::RenderSystem>();
  r.SetDrawEveryFrame(false);
  r.ScheduleScreenshot(file, at);
  return std::unique_ptr<OffscreenScreenshot>(new OffscreenScreenshot(eng, std::move(window), file));
}

OffscreenScreenshot::OffscreenScreenshot(engine::Engine& eng, std::unique_ptr<engine::GLWindow> window,
                                         std::string file)
    : engine_(eng), window_(std::move(window)), file_(std::move(file)) {}

OffscreenScreenshot::~OffscreenScreenshot() {
  // The body runs before window_ is destroyed, so the renderer lets go of its GL objects while
  // their context still exists.
  if (engine::Engine::TryCurrent() == &engine_)
    if (auto* r = engine_.FindSubsystem<engine::RenderSystem>()) r->ReleaseGpu();
}

std::string OffscreenScreenshot::Failure() const {
  if (engine::Engine::TryCurrent() != &engine_) return "";
  const auto* r = engine_.FindSubsystem<engine::RenderSystem>();
  if (!r) return "";
  // Failures are matched by the prefix "file: ", and the rest is the reason: for shot.png,
  // "shot.png: disk full" gives "disk full".
  for (const std::string& f : r->ScreenshotsFailed())
    if (f.rfind(file_ + ": ", 0) == 0) return f.substr(file_.size() + 2);
  return "";
}

bool OffscreenScreenshot::Done() const {
  if (engine::Engine::TryCurrent() != &engine_) return false;
  const auto* r = engine_.FindSubsystem<engine::RenderSystem>();
  if (!r) return false;
  const auto& w = r->ScreenshotsWritten();
  return std::find(w.begin(), w.end(), file_) != w.end();
}

}  // namespace app
