#include "app/lib/game_app.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/headless_runner.h"
#include "app/lib/input_recorder.h"
#include "app/lib/solution_player.h"
#include "app/lib/trace_writer.h"
#include "app/lib/watch_list.h"
#include "app/lib/window_runner.h"
#include "engine/scene/scene_loader.h"
#include "app/lib/component_catalogue.h"
#ifdef HW_DEV_TOOLS
#include "app/dev/dev_tools.h"
#endif

namespace app {

namespace {

// One line, and where the options are told: the whole usage text would bury the line.
void UsageFailure(const std::string& what) { std::fprintf(stderr, "heelwalker: %s (see heelwalker --help)\n", what.c_str()); }

// --scene N names a scene of the build list, in the window as headless; false (and the usage
// line) when it does not. A build list that cannot be read is left to the run to report.
bool SceneIndexInBuildList(const AppOptions& options) {
  if (!options.sceneIndex || !options.sceneFile.empty() || options.mode == AppOptions::Mode::CheckScenes ||
      options.mode == AppOptions::Mode::Help)
    return true;
  size_t count = 0;
  try {
    const nlohmann::json build =
        engine::SceneLoader::ReadJsonFile((std::filesystem::path(options.assetsDir) / "build.json").string(), "build.json");
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) return true;
    count = build["scenes"].size();
  } catch (const std::exception&) {
    return true;
  }
  if (static_cast<size_t>(*options.sceneIndex) < count) return true;
  UsageFailure("--scene " + std::to_string(*options.sceneIndex) + ": the build list has " + std::to_string(count) +
               " scenes (0 to " + std::to_string(count == 0 ? 0 : count - 1) + ")");
  return false;
}

int CheckScenes(const AppOptions& options) {
  engine::EngineOptions eo;
  eo.echoLog = false;
  engine::Engine engine(eo);
  RegisterAllComponents(engine.registry());
  auto errors = engine::SceneLoader::CheckAll(engine, options.assetsDir);
  for (std::string& e : CheckSolutions(options.assetsDir)) errors.push_back(std::move(e));
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "heelwalker: %zu problem(s) in the scenes under %s\n", errors.size(), options.assetsDir.c_str());
    return 1;
  }
  std::printf("heelwalker: every scene, template and solution under %s is valid\n", options.assetsDir.c_str());
  return 0;
}

int RunWindow(const AppOptions& options, WatchList* watches) {
  // Said once, when the window is open (without a display the headless run reads them): a run
  // that goes on until it is closed has no use for them (--frame-dt is read with --record).
  std::vector<std::string> ignored;
  for (const std::string& flag : options.headlessOnlyGiven)
    if ((flag != "--frame-dt" || options.recordDir.empty()) && std::find(ignored.begin(), ignored.end(), flag) == ignored.end())
      ignored.push_back(flag);
  std::string ignoredLine;
  if (!ignored.empty()) {
    std::string list;
    for (const std::string& f : ignored) list += (list.empty() ? "" : " and ") + f;
    ignoredLine = "heelwalker: " + list + (ignored.size() == 1 ? " is" : " are") + " only read by --headless; the window ignores " +
                  (ignored.size() == 1 ? "it" : "them") + "\n";
  }
  std::unique_ptr<TraceWriter> trace;
  if (!options.traceFile.empty()) {
    try {
      trace = std::make_unique<TraceWriter>(options.traceFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      return 1;
    }
    trace->SetWatches(watches);
  }
  WindowOptions w;
  if (trace) w.onFrame = [&](engine::Engine& e) { trace->WriteFrame(e); };
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  w.screenshotFile = options.screenshotFile;
  w.screenshotAt = options.screenshotAt;
  w.firstScene = options.sceneIndex.value_or(0);
  w.firstSceneFile = options.sceneFile;
  const engine::EngineOptions eo = EngineOptionsFrom(options);
  w.screenshotDir = (std::filesystem::path(eo.dataDir) / "screenshots").string();
  std::optional<SolutionPlayer> autoplay;
  std::unique_ptr<RecordingPlayer> replay;
  std::unique_ptr<InputRecorder> recorder;
  try {
    if (!options.replayDir.empty()) replay = std::make_unique<RecordingPlayer>(options.replayDir);
    if (!options.recordDir.empty()) recorder = std::make_unique<InputRecorder>(options.recordDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heelwalker: %s\n", e.what());
    return 1;
  }
  if (options.autoplay || replay || recorder)
    w.beforeFrame = [&](engine::Engine& e, double frameEnd) {
      if (autoplay) autoplay->BeforeFrame(e, frameEnd);
      if (replay) replay->BeforeFrame(e, frameEnd);
      if (recorder) recorder->BeforeFrame(e, frameEnd - e.clock().realtimeSinceStartup);
    };
  // A recording replays exactly only at the frame length it was made with.
  if (recorder) w.frameLength = [&](engine::Engine&, double) { return options.frameDt; };
#ifdef HW_DEV_TOOLS
  std::unique_ptr<dev::DevTools> tools;
  if (options.dev) {
    dev::DevToolsOptions d;
    d.assetsDir = options.assetsDir;
    d.fixedFrameDt = recorder ? options.frameDt : 0;
    d.screenshotDir = w.screenshotDir;
    // With the tools, --screenshot shows them too.
    d.screenshotFile = w.screenshotFile;
    d.screenshotAt = w.screenshotAt;
    w.screenshotFile.clear();
    d.onSolution = [&](const std::string& file, const TimelineEvents& events) {
      if (autoplay) autoplay->SetSolutionFile(file, events);
    };
    if (recorder) d.onIrregularFrame = [&](double dt) { recorder->NoteIrregularFrame(dt); };
    tools = std::make_unique<dev::DevTools>(std::move(d));
    tools->Install(w);
  }
#else
  if (options.dev) {
    std::fprintf(stderr, "heelwalker: this build has no --dev tools (it was built without libimgui-dev)\n");
    return 2;
  }
#endif
  int code = RunWindowed(eo, w, [&](engine::Engine& e) {
    if (!ignoredLine.empty()) std::fputs(ignoredLine.c_str(), stderr);
    SetUpGame(e, options);
    if (options.autoplay) autoplay = SolutionPlayer::ForBuildList(e);
  });
  if (recorder) {
    try {
      recorder->Finish();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      if (code == kExitOk) code = kExitError;
    }
  }
  if (trace) {
    try {
      trace->Finish();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "heelwalker: %s\n", e.what());
      if (code == kExitOk) code = kExitError;
    }
  }
  return code;
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  AppOptions options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& e) {
    UsageFailure(e.what());
    return 2;
  }
  if (!SceneIndexInBuildList(options)) return 2;
  // Watch specs are checked against the component types before anything runs: a spec that can
  // never resolve is a usage error, not a trace of nulls.
  engine::ComponentRegistry registry;
  std::unique_ptr<WatchList> watches;
  if (!options.watches.empty()) {
    try {
      RegisterAllComponents(registry);
      watches = std::make_unique<WatchList>(options.watches, registry);
    } catch (const UsageError& e) {
      UsageFailure(e.what());
      return 2;
    }
  }
  switch (options.mode) {
    case AppOptions::Mode::Help: std::printf("%s", UsageText().c_str()); return 0;
    case AppOptions::Mode::CheckScenes: return CheckScenes(options);
    case AppOptions::Mode::Headless: return RunHeadless(options, watches.get());
    case AppOptions::Mode::Window: {
      const int code = RunWindow(options, watches.get());
      // No display: the game plays headless instead, as `make run` always did; the tools of
      // --dev need the window.
      if (code != kExitNoDisplay || options.dev) return code;
      AppOptions headless = options;
      headless.mode = AppOptions::Mode::Headless;
      const bool secondsGiven =
          std::find(options.headlessOnlyGiven.begin(), options.headlessOnlyGiven.end(), "--seconds") != options.headlessOnlyGiven.end();
      if (!secondsGiven) headless.seconds = 20;
      std::fprintf(stderr, "no display here: running the game headless instead (%g s%s)\n", headless.seconds,
                   secondsGiven ? "" : " unless --seconds says otherwise");
      return RunHeadless(headless, watches.get());
    }
  }
  return 1;
}

}  // namespace app
