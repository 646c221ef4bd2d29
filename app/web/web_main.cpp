// The game in a browser page (WebAssembly). The browser owns the loop: the page's animation
// callback calls Frame() once per display frame, and Frame() runs as many engine frames as the
// frame-rate target asks for (FramePacer): none on some display frames of a fast screen, two on
// those of a 30 Hz one, so that the game plays at the speed it was tuned at on any screen.
//
// Start-up is in two steps because the saved settings live in the browser's persistent storage
// (IndexedDB, mounted at /data): main() asks for them and returns; the frames that come before
// they have arrived draw nothing; the first frame after creates the engine and loads the launch
// scene, which then reads "lastLevel" as on any other platform. After every save of the settings
// file the storage is written back, one write at a time.
//
// The canvas covers the whole page so that a tap anywhere plays; the game draws in a portrait
// 9:16 rectangle in its middle (black bars beside it), and touches and clicks are moved into that
// rectangle. The canvas has `pixelRatio` pixels a CSS pixel: the page's `dpr=D`, or else the
// screen's own ratio capped at 2 and lowered while the display falls behind (PixelRatioGovernor;
// not in runs of fixed frames, which tests compare picture by picture).
//
// Options come from the page's address, each checked by the same parser as the command line, and
// only these few are taken: `scene`, `seed` and `autoplay` as on the command line; `frame-dt` gives
// every frame that game length instead of the time that passed, one frame a display frame (a run
// that replays like a headless one); `frames=N` holds the picture after N frames (tests compare it
// with the native game's); `dpr=D` as above.
//
// The page reads the game's state with hw_web_state() (tests, and the page's own checks), freezes
// and thaws it with hw_web_set_frozen() (a hidden tab, a lost GL context), and the console gets one
// line a scene load, which the browser test reads too.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/frame_pacer.h"
#include "app/lib/game_setup.h"
#include "app/lib/pixel_ratio_governor.h"
#include "app/lib/solution_player.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "engine/window/sdl_input.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr double kGameAspect = 9.0 / 16.0;  // width / height of the game's picture
// The game is tuned at 60 frames a second: a scene opened without the launch scene (which sets
// the target) still runs at that rate, never at whatever rate the display has.
constexpr int kRateWithoutTarget = 60;

// Where the game's picture sits on the canvas, in CSS pixels from the top-left corner.
struct GameRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct WebGame {
  app::AppOptions options;
  std::unique_ptr<engine::GLWindow> window;
  std::unique_ptr<engine::Engine> engine;
  engine::SdlInput input;
  app::FramePacer pacer;
  bool soundOn = false;
  bool failed = false;
  bool frozen = false;
  bool fixedDt = false;
  double pixelRatio = 0;  // 0: the screen's own, capped, or the governor's
  std::optional<app::PixelRatioGovernor> governor;
  std::optional<app::SolutionPlayer> autoplay;
  long holdAfterFrames = -1;  // -1: never
  bool heldSaid = false;
  long frames = 0;            // game frames run
  long displayFrames = 0;     // calls of Frame() since the game started
  const void* shownScene = nullptr;
  double frameMsSum = 0;      // time spent in game frames, for the state's mean
  int canvasWidth = 0, canvasHeight = 0;  // pixels
  GameRect rect;
  // The settings file as last written back: a save replaces it by rename, so its inode changes.
  ino_t savedIno = 0;
  time_t savedMtime = 0;
  off_t savedSize = -1;
};

WebGame* game = nullptr;
bool storageReady = false;
bool storageBusy = false;

// The query part of the page's address, without its "?".
EM_JS(char*, PageQuery, (), {
  var s = (typeof location === "undefined") ? "" : location.search;
  if (s.charAt(0) === "?") s = s.substring(1);
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

// The page shows the failure in plain words, with a way to try again.
EM_JS(void, ShowFailure, (const char* text), {
  var t = UTF8ToString(text);
  if (Module.onGameFailed) Module.onGameFailed(t);
});

// Every audio context of the OpenAL layer stops (or goes on) with the game.
EM_JS(void, SetSoundSuspended, (int suspended), {
  if (typeof AL === "undefined" || !AL.contexts) return;
  for (var id in AL.contexts) {
    var c = AL.contexts[id];
    if (!c || !c.audioCtx) continue;
    if (suspended) c.audioCtx.suspend(); else c.audioCtx.resume();
  }
});

// What the OpenAL layer's audio contexts do: "running", "suspended", or "none" before the first
// gesture opens one (the page's state shows it).
EM_JS(char*, SoundState, (), {
  var state = "none";
  if (typeof AL !== "undefined" && AL.contexts) {
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) state = c.audioCtx.state;
    }
  }
  var n = lengthBytesUTF8(state) + 1;
  var p = _malloc(n);
  stringToUTF8(state, p, n);
  return p;
});

// Only the options a page may set, each through the command-line parser.
std::vector<std::string> ArgsFromAddress() {
  char* query = PageQuery();
  std::string q = query ? query : "";
  std::free(query);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= q.size()) {
    size_t end = q.find('&', start);
    if (end == std::string::npos) end = q.size();
    const std::string pair = q.substr(start, end - start);
    const size_t eq = pair.find('=');
    const std::string key = pair.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    if (key == "scene" || key == "seed" || key == "frame-dt") {
      args.push_back("--" + key);
      args.push_back(value);
    }
    if (key == "autoplay") args.push_back("--autoplay");
    if (key == "dpr") {
      char* rest = nullptr;
      const double d = std::strtod(value.c_str(), &rest);
      if (!value.empty() && rest && *rest == 0 && d >= 0.25 && d <= 4) game->pixelRatio = d;
      else std::fprintf(stderr, "warning: the page's address: dpr=%s is not a ratio from 0.25 to 4\n", value.c_str());
    }
    if (key == "frames") {
      char* rest = nullptr;
      const long n = std::strtol(value.c_str(), &rest, 10);
      if (!value.empty() && rest && *rest == 0 && n >= 0 && n < 100000000) game->holdAfterFrames = n;
      else std::fprintf(stderr, "warning: the page's address: frames=%s is not a frame count\n", value.c_str());
    }
    start = end + 1;
  }
  return args;
}

void WriteBackStorage() {
  struct stat st {};
  const std::string file = std::string(kDataDir) + "/settings.json";
  if (storageBusy || ::stat(file.c_str(), &st) != 0) return;
  if (st.st_ino == game->savedIno && st.st_mtime == game->savedMtime && st.st_size == game->savedSize) return;
  game->savedIno = st.st_ino;
  game->savedMtime = st.st_mtime;
  game->savedSize = st.st_size;
  storageBusy = true;
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.error('heelwalker: the settings could not be stored: ' + err);
      else console.log('heelwalker: settings stored');
      Module.ccall('hw_web_storage_written', null, [], []);
    });
  });
}

double PixelRatio() {
  if (game->pixelRatio > 0) return game->pixelRatio;
  if (game->governor) return game->governor->Ratio();
  return app::PixelRatioGovernor(emscripten_get_device_pixel_ratio()).Ratio();
}

// Sizes the canvas's pixels to its CSS size times the ratio (the browser's resize events reset
// them to one a CSS pixel), and places the game's rectangle; true when anything changed.
bool FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  if (cssW < 1 || cssH < 1) {
    cssW = 360;
    cssH = 640;
  }
  const double ratio = PixelRatio();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  int nowW = 0, nowH = 0;
  emscripten_get_canvas_element_size("#canvas", &nowW, &nowH);
  if (nowW != w || nowH != h) emscripten_set_canvas_element_size("#canvas", w, h);
  GameRect r;
  r.height = std::min(cssH, cssW / kGameAspect);
  r.width = r.height * kGameAspect;
  r.x = (cssW - r.width) / 2;
  r.y = (cssH - r.height) / 2;
  const bool changed = w != game->canvasWidth || h != game->canvasHeight || r.width != game->rect.width ||
                       r.height != game->rect.height;
  game->canvasWidth = w;
  game->canvasHeight = h;
  game->rect = r;
  return changed;
}

// The game's rectangle in canvas pixels: x, y from the bottom-left corner (as GL counts).
void RectPixels(int* x, int* y, int* w, int* h) {
  const double ratio = static_cast<double>(game->canvasWidth) /
                       std::max(1.0, game->rect.width + 2 * game->rect.x);
  *w = std::max(1, static_cast<int>(std::lround(game->rect.width * ratio)));
  *h = std::max(1, static_cast<int>(std::lround(game->rect.height * ratio)));
  *x = (game->canvasWidth - *w) / 2;
  *y = (game->canvasHeight - *h) / 2;
}

// An event in canvas coordinates moved into the game's rectangle: a touch on a bar counts as a
// touch at the rectangle's nearest edge.
void IntoGameRect(SDL_Event& ev) {
  const GameRect& r = game->rect;
  const double cssW = r.width + 2 * r.x, cssH = r.height + 2 * r.y;
  auto norm = [](double v, double from, double size) {
    return static_cast<float>(std::clamp((v - from) / std::max(1.0, size), 0.0, 1.0));
  };
  auto css = [](double v, double from, double size) {
    return static_cast<Sint32>(std::lround(std::clamp(v - from, 0.0, std::max(0.0, size - 1))));
  };
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      ev.tfinger.x = norm(ev.tfinger.x * cssW, r.x, r.width);
      ev.tfinger.y = norm(ev.tfinger.y * cssH, r.y, r.height);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ev.button.x = css(ev.button.x, r.x, r.width);
      ev.button.y = css(ev.button.y, r.y, r.height);
      break;
    case SDL_MOUSEMOTION:
      ev.motion.x = css(ev.motion.x, r.x, r.width);
      ev.motion.y = css(ev.motion.y, r.y, r.height);
      break;
    default:
      break;
  }
}

bool StartGame() {
  engine::GLWindowOptions go;
  go.title = "Heelwalker";
  go.highDpi = false;  // FitCanvas sizes the pixels
  if (game->pixelRatio <= 0 && !game->fixedDt) game->governor.emplace(emscripten_get_device_pixel_ratio());
  FitCanvas();
  go.width = static_cast<int>(game->rect.width + 2 * game->rect.x);
  go.height = static_cast<int>(game->rect.height + 2 * game->rect.y);
  std::string error;
  game->window = engine::GLWindow::Create(go, &error);
  if (!game->window) {
    std::fprintf(stderr, "error: no WebGL 2 context (%s)\n", error.c_str());
    ShowFailure("This browser could not start WebGL 2, which the game draws with.");
    return false;
  }
  FitCanvas();
  engine::EngineOptions eo = app::EngineOptionsFrom(game->options);
  eo.dataDir = kDataDir;
  game->engine = std::make_unique<engine::Engine>(eo);
  app::SetUpGame(*game->engine, game->options);
  engine::Engine& eng = *game->engine;
  int x = 0, y = 0, w = 0, h = 0;
  RectPixels(&x, &y, &w, &h);
  engine::InputState::Of(eng).SetScreenSize(w, h);
  if (game->options.autoplay) game->autoplay = app::SolutionPlayer::ForBuildList(eng);
  eng.LoadFirstScene(game->options.sceneIndex.value_or(0));
  std::printf("heelwalker: started (%dx%d)\n", w, h);
  return true;
}

void RunGameFrame(engine::Engine& eng, double dt) {
  const double start = emscripten_get_now();
  if (game->autoplay) game->autoplay->BeforeFrame(eng, eng.clock().realtimeSinceStartup + dt);
  eng.RunFrame(dt);
  ++game->frames;
  game->frameMsSum += emscripten_get_now() - start;
  if (const void* shown = eng.scenes().ActivePtr(); shown != game->shownScene) {
    game->shownScene = shown;
    std::printf("heelwalker: scene %d\n", engine::SceneManager::ActiveSceneBuildIndex());
  }
}

void Frame() {
  if (!storageReady || game->failed) return;
  try {
    if (!game->engine && !StartGame()) {
      game->failed = true;
      return;
    }
    ++game->displayFrames;
    // A lost context is seen here before the page hears of it: no GL call until it is back.
    if (game->frozen || emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) return;
    engine::Engine& eng = *game->engine;
    if (game->governor) {
      const double before = game->governor->Ratio();
      if (game->governor->AtDisplayFrame(emscripten_get_now() / 1000.0) != before)
        std::printf("heelwalker: drawing at %.2f pixels a CSS pixel (the display fell behind at %.2f)\n",
                    game->governor->Ratio(), before);
    }
    if (game->holdAfterFrames >= 0 && game->frames >= game->holdAfterFrames) {
      if (!game->heldSaid) std::printf("heelwalker: held at frame %ld\n", game->frames);
      game->heldSaid = true;
      return;  // no new picture: the canvas keeps the last one
    }
    const int target = eng.clock().targetFrameRate > 0 ? eng.clock().targetFrameRate : kRateWithoutTarget;
    const int due = game->fixedDt ? 1 : game->pacer.FramesDue(emscripten_get_now() / 1000.0, target);
    if (due == 0) return;  // the canvas keeps the last picture; events wait for the next game frame
    const double dt = game->fixedDt ? game->options.frameDt : game->pacer.FrameSeconds();

    FitCanvas();
    int x = 0, y = 0, w = 0, h = 0;
    RectPixels(&x, &y, &w, &h);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      // A browser lets a page make sound only after a gesture: the first one opens the device.
      const bool gesture = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN || ev.type == SDL_KEYDOWN;
      if (gesture && !game->soundOn) {
        game->soundOn = true;
        eng.Subsystem<engine::AudioSystem>().EnableDevice();
      }
      IntoGameRect(ev);
      game->input.Feed(ev, engine::InputState::Of(eng), static_cast<int>(std::lround(game->rect.width)),
                       static_cast<int>(std::lround(game->rect.height)), w, h);
    }
    engine::InputState::Of(eng).SetScreenSize(w, h);
    engine::RenderSystem& render = eng.Subsystem<engine::RenderSystem>();
    render.SetPresentRect(x, y, w, h, game->canvasWidth, game->canvasHeight);
    // Only the last of several frames in one display frame is drawn: the others are never seen.
    for (int i = 0; i < due; ++i) {
      render.SetDrawEveryFrame(i == due - 1);
      RunGameFrame(eng, dt);
    }
    render.SetDrawEveryFrame(true);
    game->window->Swap();
    WriteBackStorage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    ShowFailure((std::string("The game stopped: ") + e.what()).c_str());
    game->failed = true;
  }
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void hw_web_storage_ready() { storageReady = true; }
EMSCRIPTEN_KEEPALIVE void hw_web_storage_written() { storageBusy = false; }

// Called by the page: a hidden tab or a lost GL context freezes the game and its sound; thawed,
// it goes on from the very frame it stopped at, with no time passed in between.
EMSCRIPTEN_KEEPALIVE void hw_web_set_frozen(int frozen) {
  if (!game || game->frozen == (frozen != 0)) return;
  game->frozen = frozen != 0;
  if (!game->frozen) {
    game->pacer.Restart();
    if (game->governor) game->governor->Restart();
  }
  SetSoundSuspended(game->frozen ? 1 : 0);
}

// The game's state as JSON, for the page and its tests: frames run, the scene shown, the
// picture's size and place, and the player's pose of the last frame.
EMSCRIPTEN_KEEPALIVE const char* hw_web_state() {
  static std::string answer;
  nlohmann::json s;
  s["started"] = game && game->engine != nullptr;
  if (!game || !game->engine) return (answer = s.dump()).c_str();
  engine::Engine& eng = *game->engine;
  s["frames"] = game->frames;
  s["displayFrames"] = game->displayFrames;
  s["frozen"] = game->frozen;
  s["failed"] = game->failed;
  s["targetFrameRate"] = eng.clock().targetFrameRate;
  s["gameSeconds"] = eng.clock().realtimeSinceStartup;
  s["meanFrameMs"] = game->frames > 0 ? game->frameMsSum / static_cast<double>(game->frames) : 0.0;
  s["scene"] = engine::SceneManager::ActiveSceneBuildIndex();
  s["pixelRatio"] = PixelRatio();
  s["canvas"] = {game->canvasWidth, game->canvasHeight};
  s["gameRect"] = {game->rect.x, game->rect.y, game->rect.width, game->rect.height};
  char* sound = SoundState();
  s["sound"] = sound ? sound : "none";
  std::free(sound);
  const nlohmann::json& extras = eng.frameRecord().extras;
  if (extras.contains("player")) s["player"] = extras["player"];
  answer = s.dump();
  return answer.c_str();
}
}

int main() {
  game = new WebGame();
  try {
    const std::vector<std::string> args = ArgsFromAddress();
    game->options = app::ParseOptions(args);
    for (const std::string& a : args) game->fixedDt = game->fixedDt || a == "--frame-dt";
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "warning: the page's address: %s\n", e.what());
  }
  game->options.assetsDir = app::DefaultAssetsDir();
  EM_ASM({
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function(err) {
      if (err) console.error('heelwalker: the saved settings could not be read: ' + err);
      Module.ccall('hw_web_storage_ready', null, [], []);
    });
  });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
