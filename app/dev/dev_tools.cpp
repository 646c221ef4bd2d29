/*
 * Hangs the tools on the window's hooks: events are offered to the tools before the game, each
 * frame's length comes from the time controls after the reloader has run, and the panels are drawn
 * just before the swap. The ImGui overlay is made in the first BeforeSwap that finds a current
 * window, so until then only the function keys work. Screenshots are requests: a path left in
 * shotPath_ is written at the end of the next BeforeSwap, when the tools are already in the
 * picture. Close drops the overlay while the window still stands.
 */
#include "app/dev/dev_tools.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <filesystem>

#include "app/dev/imgui_gl.h"
#include "app/dev/inspector.h"
#include "app/dev/scene_lines.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"

namespace app::dev {

// ImGui's context with its SDL2 input and our GL drawing, for the window that is current when the
// first frame is shown.
class Overlay {
 public:
  explicit Overlay(SDL_Window* window) : window_(window) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // a designer's layout is not written into the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext());
    // Comes after CreateContext, because ImGuiGl's constructor takes the font atlas from ImGui's
    // IO and stores its texture id there.
    gl_ = std::make_unique<ImGuiGl>();
  }
  ~Overlay() {
    // GL objects go only while their context lives; the CPU side always.
    if (SDL_GL_GetCurrentContext()) gl_.reset();
    else gl_.release();  // the context took them with it
    // The SDL backend keeps its data in ImGui's context, so it shuts down before the context is
    // destroyed.
    if (SDL_WasInit(SDL_INIT_VIDEO)) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
  }
  bool Feed(const SDL_Event& e) { return ImGui_ImplSDL2_ProcessEvent(&e); }
  void Begin() {
    // The backend goes first: it gives ImGui the display size and elapsed time that NewFrame works
    // with.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
  }
  void End() {
    ImGui::Render();
    gl_->Render(ImGui::GetDrawData());
  }
  SDL_Window* Window() const { return window_; }

 private:
  SDL_Window* window_;
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<ImGuiGl> gl_;
};

namespace {

ImU32 LineColour(SceneLine::Kind k) {
  switch (k) {
    case SceneLine::Collider: return IM_COL32(60, 230, 90, 255);
    case SceneLine::Trigger: return IM_COL32(250, 210, 40, 255);
    case SceneLine::PortalPlane: return IM_COL32(70, 150, 255, 255);
    case SceneLine::CameraTarget: return IM_COL32(240, 70, 230, 255);
  }
  return IM_COL32_WHITE;
}

// The segments, seen from the main camera, on ImGui's background list (under the panels). A
// segment partly behind the camera is cut at a short distance in front of it.
void DrawLines(const std::vector<SceneLine>& lines, float drawableH, float toWindow) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const engine::Transform& t = cam->transform();
  constexpr float kNear = 0.05f;
  for (const SceneLine& l : lines) {
    engine::Vector3 a = l.a, b = l.b;
    // The inverse rotation turns the offset into the camera's own axes, where z is the distance in
    // front of it.
    const float za = (t.Rotation().Inverse() * (a - t.Position())).z;
    const float zb = (t.Rotation().Inverse() * (b - t.Position())).z;
    if (za < kNear && zb < kNear) continue;
    // The fraction is how far along the segment the cut lies. With za = -0.95 and zb = 1.05 it is
    // 1.0 / 2.0 = 0.5, and the midpoint has z = 0.05. At most one end is cut, since a segment with
    // both ends too near was skipped above.
    if (za < kNear) a = a + (b - a) * ((kNear - za) / (zb - za));
    if (zb < kNear) b = b + (a - b) * ((kNear - zb) / (za - zb));
    const engine::Vector3 sa = cam->WorldToScreenPoint(a), sb = cam->WorldToScreenPoint(b);
    // Screen points count y upwards in drawable pixels, ImGui counts it downwards in window units.
    // With a drawable 1440 high and a window 720 high, toWindow is 0.5 and y = 1000 becomes (1440
    // - 1000) * 0.5 = 220.
    list->AddLine(ImVec2(sa.x * toWindow, (drawableH - sa.y) * toWindow), ImVec2(sb.x * toWindow, (drawableH - sb.y) * toWindow),
                  LineColour(l.kind), 1.5f);
  }
}

void DrawStatus(engine::Engine& engine, const TimeControls& time, bool wires) {
  const ImGuiIO& io = ImGui::GetIO();
  // The pivot (1, 0) pins the window's top right corner, so it grows to the left as the text gets
  // longer.
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8, 8), ImGuiCond_Always, ImVec2(1, 0));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("##status", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
  ImGui::Text("frame %lld%s%s%s", static_cast<long long>(engine.clock().frameCount), time.Paused() ? "  PAUSED" : "",
              time.SlowMotion() ? "  SLOW x1/4" : "", wires ? "  wires" : "");
  ImGui::End();
}

void DrawErrors(const std::vector<std::string>& errors) {
  if (errors.empty()) return;
  const ImGuiIO& io = ImGui::GetIO();
  // The pivot (0, 1) pins the bottom edge, and the height of 0 below means fit to content: more
  // errors make the bar grow upwards.
  ImGui::SetNextWindowPos(ImVec2(0, io.DisplaySize.y), ImGuiCond_Always, ImVec2(0, 1));
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, 0), ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(150, 20, 20, 235));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::Begin("##reload-errors", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::PushTextWrapPos(io.DisplaySize.x - 12);
  ImGui::TextWrapped("The scene checker refused a file; the running scene goes on:");
  // The error goes through "%s", so a percent sign in its text is not read as a format.
  for (const std::string& e : errors) ImGui::TextWrapped("%s", e.c_str());
  ImGui::PopTextWrapPos();
  ImGui::End();
  ImGui::PopStyleColor(2);
}

bool WriteWindowPng(const std::string& path, int w, int h) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Framebuffer 0 is the window itself, so the picture holds whatever has been drawn there up to
  // this call.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first; the file wants the top row first.
  std::vector<std::uint8_t> flipped(px.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, output row 0 is copied from GL's row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  // Blending leaves arbitrary alpha in the window; full alpha keeps the PNG from looking
  // see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return engine::WritePng(path, w, h, flipped);
}

}  // namespace

// Members are initialised in the order the class declares them. options_ has to stay first there,
// because the three after it read from it once the argument has been moved away.
DevTools::DevTools(DevToolsOptions options)
    : options_(std::move(options)),
      reload_(options_.assetsDir, options_.onSolution, options_.watch),
      time_(options_.fixedFrameDt),
      inspector_(std::make_unique<Inspector>(options_.assetsDir)) {
  inspector_->shown = options_.inspectorShown;
}

DevTools::~DevTools() { Close(); }

// Runs from the beforeClose hook and again from the destructor; the second call finds an empty
// pointer and does nothing.
void DevTools::Close() { overlay_.reset(); }

// The hooks capture this, so the DevTools object must outlive the use of the window options.
void DevTools::Install(WindowOptions& w) {
  if (w.frameLength && options_.fixedFrameDt <= 0) {
    // Frames of a fixed length (--record) are the tools' own from now on; the recorder's is 1/60 s
    // unless the caller said otherwise.
    options_.fixedFrameDt = 1.0 / 60.0;
    time_ = TimeControls(options_.fixedFrameDt);
  }
  // This hook replaces the earlier one instead of chaining it. Reloading comes first, so the frame
  // whose length is chosen next already runs with the changed assets.
  w.frameLength = [this](engine::Engine& e, double realDt) {
    reload_.Tick(e);
    const double dt = time_.FrameLength(e, realDt);
    if (dt > 0 && time_.LastWasIrregular() && options_.onIrregularFrame) options_.onIrregularFrame(dt);
    return dt;
  };
  auto previousEvent = w.onEvent;
  w.onEvent = [this, previousEvent](const SDL_Event& e) {
    if (OnEvent(e)) return true;
    return previousEvent ? previousEvent(e) : false;
  };
  auto previousSwap = w.beforeSwap;
  // The earlier hook runs first and so meets the frame before the tools are drawn over it.
  w.beforeSwap = [this, previousSwap](engine::Engine& e) {
    if (previousSwap) previousSwap(e);
    BeforeSwap(e);
  };
  auto previousClose = w.beforeClose;
  w.beforeClose = [this, previousClose](engine::Engine& e) {
    Close();
    if (previousClose) previousClose(e);
  };
}

bool DevTools::OnEvent(const SDL_Event& e) {
  // Repeats are left out, or holding F5 down would flip the pause on and off.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    switch (e.key.keysym.sym) {
      case SDLK_F1: inspector_->shown = !inspector_->shown; return true;
      case SDLK_F5: time_.TogglePause(); return true;
      case SDLK_F6: time_.StepFrame(); return true;
      case SDLK_F7: time_.StepPhysics(); return true;
      case SDLK_F8: time_.ToggleSlowMotion(); return true;
      case SDLK_F9: wireframes_ = !wireframes_; return true;
      case SDLK_F10: {
        std::error_code ec;
        std::filesystem::create_directories(options_.screenshotDir, ec);
        // Takes the first free number: with tools-1.png and tools-2.png on disk, the first press
        // gives tools-3.png. The counter lives on, so the next press starts from 4. Only the path
        // is set here; BeforeSwap writes the file.
        for (;;) {
          const auto p = std::filesystem::path(options_.screenshotDir) / ("tools-" + std::to_string(++shotCounter_) + ".png");
          if (!std::filesystem::exists(p, ec)) {
            shotPath_ = p.string();
            break;
          }
        }
        return true;
      }
      default: break;
    }
  }
  // The tools' keys are theirs, also when they come up or repeat.
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_F1 || k == SDLK_F5 || k == SDLK_F6 || k == SDLK_F7 || k == SDLK_F8 || k == SDLK_F9 || k == SDLK_F10)
      return true;
  }
  if (!overlay_) return false;
  // ImGui sees the event before the capture flags are asked, even when it then goes on to the
  // game.
  overlay_->Feed(e);
  const ImGuiIO& io = ImGui::GetIO();
  const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
  // A key going up is always the game's too: one held down before a panel took the keyboard must
  // not stay held (an up for a key it never saw down changes nothing).
  const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
  // A press that began in the game's view ends there, wherever the pointer is then.
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && gamePointer_) {
    gamePointer_ = false;
    return false;
  }
  if (mouse && io.WantCaptureMouse) return true;
  if (keys && io.WantCaptureKeyboard) return true;
  if (e.type == SDL_MOUSEBUTTONDOWN && inspector_->shown &&
      (e.button.button == SDL_BUTTON_RIGHT || (e.button.button == SDL_BUTTON_LEFT && time_.Paused()))) {
    engine::Engine& eng = engine::Engine::Current();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(overlay_->Window(), &ww, &wh);
    SDL_GL_GetDrawableSize(overlay_->Window(), &dw, &dh);
    // Mouse positions are in window units, picking wants drawable pixels with y upwards. For a
    // window 1280 wide with a drawable of 2560, sx is 2 and a click at x = 100 picks at 200.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    // A click that hits nothing keeps the present selection, yet is still swallowed.
    if (engine::GameObject* o = PickObject(eng, static_cast<float>(e.button.x) * sx, static_cast<float>(dh) - static_cast<float>(e.button.y) * sy))
      inspector_->Select(o);
    return true;
  }
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_RIGHT) return true;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) gamePointer_ = true;
  return false;
}

void DevTools::BeforeSwap(engine::Engine& engine) {
  if (!overlay_) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    try {
      overlay_ = std::make_unique<Overlay>(window);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("the dev tools cannot draw: ") + e.what());
      return;
    }
  }
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(overlay_->Window(), &dw, &dh);
  SDL_GetWindowSize(overlay_->Window(), &ww, &wh);
  overlay_->Begin();
  if (wireframes_) {
    std::vector<SceneLine> lines;
    CollectSceneLines(engine, lines);
    DrawLines(lines, static_cast<float>(dh), dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f);
  }
  DrawStatus(engine, time_, wireframes_);
  inspector_->Draw(engine, reload_, time_);
  DrawErrors(reload_.Errors());
  overlay_->End();

  // The small margin lets a clock that ends a rounding error below screenshotAt count as having
  // reached it. The flag makes this shot happen once.
  if (!options_.screenshotFile.empty() && !timedShotDone_ &&
      engine.clock().realtimeSinceStartup + 1e-9 >= options_.screenshotAt) {
    timedShotDone_ = true;
    shotPath_ = options_.screenshotFile;
  }
  if (!shotPath_.empty()) {
    if (WriteWindowPng(shotPath_, dw, dh)) {
      ++shotsWritten_;
      engine::Log::Info("screenshot written to " + shotPath_);
    } else {
      engine::Log::Error("cannot write the screenshot " + shotPath_);
    }
    // Compared before the path is cleared. A shot to screenshotFile ends the run even when writing
    // it failed, through the same quit event that closing the window sends.
    const bool closeAfter = shotPath_ == options_.screenshotFile;
    shotPath_.clear();
    if (closeAfter) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
}

}  // namespace app::dev
