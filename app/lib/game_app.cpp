#include "app/lib/game_app.h"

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
#include "game/component_catalogue.h"
#ifdef HW_DEV_TOOLS
#include "app/dev/dev_tools.h"
#endif

namespace app {

namespace {

int CheckScenes(const AppOptions& options) {
  engine::EngineOptions eo;
  eo.echoLog = false;
  engine::Engine engine(eo);
  RegisterAllComponents(engine.registry());
  auto errors = engine::SceneLoader::CheckAll(engine, options.assetsDir);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "heelwalker: %zu problem(s) in the scenes under %s\n", errors.size(), options.assetsDir.c_str());
    return 1;
  }
  std::printf("heelwalker: every scene and template under %s is valid\n", options.assetsDir.c_str());
  return 0;
}

int RunWindow(const AppOptions& options, WatchList* watches) {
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
    std::fprintf(stderr, "heelwalker: %s\n\n%s", e.what(), UsageText().c_str());
    return 2;
  }
  // Watch specs are checked against the component types before anything runs: a spec that can
  // never resolve is a usage error, not a trace of nulls.
  engine::ComponentRegistry registry;
  std::unique_ptr<WatchList> watches;
  if (!options.watches.empty()) {
    try {
      RegisterAllComponents(registry);
      watches = std::make_unique<WatchList>(options.watches, registry);
    } catch (const UsageError& e) {
      std::fprintf(stderr, "heelwalker: %s\n\n%s", e.what(), UsageText().c_str());
      return 2;
    }
  }
  switch (options.mode) {
    case AppOptions::Mode::Help: std::printf("%s", UsageText().c_str()); return 0;
    case AppOptions::Mode::CheckScenes: return CheckScenes(options);
    case AppOptions::Mode::Headless: return RunHeadless(options, watches.get());
    case AppOptions::Mode::Window: return RunWindow(options, watches.get());
  }
  return 1;
}

}  // namespace app
