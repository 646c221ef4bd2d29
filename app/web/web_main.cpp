// The game in a browser page (WebAssembly). The browser owns the loop: the page's animation
// callback calls Frame() once per frame, and Frame() is one engine frame, as in the native window.
//
// Start-up is in two steps because the saved settings live in the browser's persistent storage
// (IndexedDB, mounted at /data): main() asks for them and returns; the frames that come before
// they have arrived draw nothing; the first frame after creates the engine and loads the launch
// scene, which then reads "lastLevel" as on any other platform. After every save of the settings
// file the storage is written back, one write at a time.
//
// Options come from the page's address, each checked by the same parser as the command line, and
// only these few are taken: `scene`, `seed` and `autoplay` as on the command line; `frame-dt` gives
// every frame that game length instead of the time that passed (a run that replays like a headless
// one); `frames=N` holds the picture after N frames (tests compare it with the native game's);
// `dpr=D` draws D pixels a CSS pixel instead of the screen's own ratio (a software renderer in a
// test is slow at a phone's full resolution).
// The console gets one line a press and one a scene load, which the browser test reads.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/solution_player.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "engine/window/sdl_input.h"

namespace {

constexpr const char* kDataDir = "/data";

struct WebGame {
  app::AppOptions options;
  std::unique_ptr<engine::GLWindow> window;
  std::unique_ptr<engine::Engine> engine;
  engine::SdlInput input;
  double lastMs = 0;
  bool soundOn = false;
  bool failed = false;
  bool fixedDt = false;
  double pixelRatio = 0;  // 0: the screen's own
  std::optional<app::SolutionPlayer> autoplay;
  long holdAfterFrames = -1;  // -1: never
  long frames = 0;
  const void* shownScene = nullptr;
  double frameMsSum = 0;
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
      else std::fprintf(stderr, "heelwalker: the page's address: dpr=%s is not a ratio from 0.25 to 4\n", value.c_str());
    }
    if (key == "frames") {
      char* rest = nullptr;
      const long n = std::strtol(value.c_str(), &rest, 10);
      if (!value.empty() && rest && *rest == 0 && n >= 0 && n < 100000000) game->holdAfterFrames = n;
      else std::fprintf(stderr, "heelwalker: the page's address: frames=%s is not a frame count\n", value.c_str());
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

bool StartGame() {
  engine::GLWindowOptions go;
  go.title = "Heelwalker";
  // The canvas fills the page; the page itself keeps it portrait.
  const double ratio = game->pixelRatio > 0 ? game->pixelRatio : EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
  go.width = static_cast<int>(EM_ASM_INT({ return Module.canvas.clientWidth; }) * ratio);
  go.height = static_cast<int>(EM_ASM_INT({ return Module.canvas.clientHeight; }) * ratio);
  if (go.width <= 0 || go.height <= 0) {
    go.width = 720;
    go.height = 1280;
  }
  std::string error;
  game->window = engine::GLWindow::Create(go, &error);
  if (!game->window) {
    std::fprintf(stderr, "heelwalker: no WebGL 2 context (%s)\n", error.c_str());
    return false;
  }
  engine::EngineOptions eo = app::EngineOptionsFrom(game->options);
  eo.dataDir = kDataDir;
  game->engine = std::make_unique<engine::Engine>(eo);
  app::SetUpGame(*game->engine, game->options);
  engine::Engine& eng = *game->engine;
  eng.input().SetScreenSize(game->window->DrawableWidth(), game->window->DrawableHeight());
  if (game->options.autoplay) game->autoplay = app::SolutionPlayer::ForBuildList(eng);
  eng.LoadFirstScene(game->options.sceneIndex.value_or(0));
  game->lastMs = emscripten_get_now();
  std::printf("heelwalker: started (%dx%d)\n", game->window->DrawableWidth(), game->window->DrawableHeight());
  return true;
}

void Frame() {
  if (!storageReady || game->failed) return;
  try {
    if (!game->engine && !StartGame()) {
      game->failed = true;
      return;
    }
    engine::Engine& eng = *game->engine;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(game->window->Handle(), &ww, &wh);
    const int dw = game->window->DrawableWidth(), dh = game->window->DrawableHeight();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      // A browser lets a page make sound only after a gesture: the first one opens the device.
      const bool gesture = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN || ev.type == SDL_KEYDOWN;
      if (gesture && !game->soundOn) {
        game->soundOn = true;
        eng.Subsystem<engine::AudioSystem>().EnableDevice();
      }
      if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN) std::printf("heelwalker: press\n");
      game->input.Feed(ev, eng.input(), ww, wh, dw, dh);
    }
    eng.input().SetScreenSize(dw, dh);
    eng.Subsystem<engine::RenderSystem>().SetPresentSize(dw, dh);
    if (game->holdAfterFrames >= 0 && game->frames >= game->holdAfterFrames) {
      if (game->frames == game->holdAfterFrames) {
        std::printf("heelwalker: held at frame %ld\n", game->frames);
        ++game->frames;
      }
      return;  // no new picture: the canvas keeps the last one
    }
    const double now = emscripten_get_now();
    double dt = (now - game->lastMs) / 1000.0;
    if (dt > 0.25) dt = 0.25;  // a hidden tab pauses the callback: count the gap as a short frame
    if (dt < 0) dt = 0;
    if (game->fixedDt) dt = game->options.frameDt;
    game->lastMs = now;
    if (game->autoplay) game->autoplay->BeforeFrame(eng, eng.clock().realtimeSinceStartup + dt);
    eng.RunFrame(dt);
    game->window->Swap();
    const double spent = emscripten_get_now() - now;
    ++game->frames;
    game->frameMsSum += spent;
    if (game->frames == 120) std::printf("heelwalker: mean frame %.2f ms over 120 frames\n", game->frameMsSum / 120.0);
    if (const void* shown = eng.scenes().ActivePtr(); shown != game->shownScene) {
      game->shownScene = shown;
      std::printf("heelwalker: scene %d\n", engine::SceneManager::ActiveSceneBuildIndex());
    }
    WriteBackStorage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heelwalker: %s\n", e.what());
    game->failed = true;
  }
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void hw_web_storage_ready() { storageReady = true; }
EMSCRIPTEN_KEEPALIVE void hw_web_storage_written() { storageBusy = false; }
}

int main() {
  game = new WebGame();
  try {
    const std::vector<std::string> args = ArgsFromAddress();
    game->options = app::ParseOptions(args);
    for (const std::string& a : args) game->fixedDt = game->fixedDt || a == "--frame-dt";
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "heelwalker: the page's address: %s\n", e.what());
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
