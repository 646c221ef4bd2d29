/*
 * Prepares a run without a window, steps it through a fixed number of frames and turns the outcome
 * into an exit code. Setup and the frame loop each have their own try block, so an exception in
 * either prints one line and returns 1. In the loop the input sources feed the engine first, the
 * recorder reads what they fed, the frame runs, and then the scene list and the trace take its
 * result. Input times are measured on the engine's clock, not the machine's.
 */
#include "app/lib/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/lib/game_setup.h"
#include "app/lib/input_recorder.h"
#include "app/lib/played_scenes.h"
#include "app/lib/temporary_folder.h"
#include "app/lib/solution_player.h"
#include "app/lib/trace_writer.h"
#include "app/lib/window_screenshot.h"
#include "engine/core/log.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"

namespace app {

// The options are copied because dataDir may be replaced below. A --scene index past the build
// list returns 2, the other reported failures return 1.
int RunHeadless(const AppOptions& given, WatchList* watches) {
  AppOptions options = given;
  // Declared before the engine so that it is destroyed after it: locals go in reverse order, and
  // the folder must outlast the engine that was given its path. The screenshot is declared after
  // the engine and so goes first.
  std::optional<TemporaryFolder> scratch;
  std::unique_ptr<engine::Engine> engine;
  engine::InputTimeline timeline;
  std::unique_ptr<TraceWriter> trace;
  std::unique_ptr<OffscreenScreenshot> screenshot;
  PlayedScenes played;
  std::optional<SolutionPlayer> autoplay;
  std::unique_ptr<RecordingPlayer> replay;
  std::unique_ptr<InputRecorder> recorder;
  try {
    // The player's saved settings are not a headless run's to change.
    if (options.dataDir.empty()) {
      scratch.emplace("heelwalker-headless");
      options.dataDir = scratch->Path();
    }
    // Input files and output folders are opened before the engine is built, so a bad timeline or a
    // folder that already holds a recording ends the run early.
    if (!options.inputFile.empty()) timeline = engine::InputTimeline::Load(options.inputFile);
    if (!options.replayDir.empty()) replay = std::make_unique<RecordingPlayer>(options.replayDir);
    if (!options.recordDir.empty()) recorder = std::make_unique<InputRecorder>(options.recordDir);
    if (!options.traceFile.empty()) {
      trace = std::make_unique<TraceWriter>(options.traceFile);
      trace->SetWatches(watches);
    }
    engine = CreateGameEngine(options);
    // The screen a window of that size would have: the interface's layout, and where a
    // recorded pointer press lands, depend on it.
    engine::InputState::Of(*engine).SetScreenSize(options.width, options.height);
    // Comes after CreateGameEngine, which has read the build list this depends on.
    if (options.autoplay) autoplay = SolutionPlayer::ForBuildList(*engine);
    // The index is checked only when --scene was given and no scene file takes its place. With 5
    // scenes the last index is 4, so --scene 5 returns 2.
    int first = options.sceneIndex.value_or(0);
    if (options.sceneFile.empty() && options.sceneIndex && first >= engine->scenes().SceneCount()) {
      std::fprintf(stderr, "heelwalker: --scene %d: the build list has %d scenes\n", first, engine->scenes().SceneCount());
      return 2;
    }
    char line[240];
    const std::string from = options.sceneFile.empty() ? "scene " + std::to_string(first) : options.sceneFile;
    // A long scene path is cut to fit the buffer.
    std::snprintf(line, sizeof line, "headless run: %g s of %g s frames from %s, no window, %s", options.seconds,
                  options.frameDt, from.c_str(), scratch ? "settings in a fresh temporary folder" : "settings in --data-dir");
    engine::Log::Info(line);
    if (!options.screenshotFile.empty()) {
      std::string why;
      screenshot = OffscreenScreenshot::Start(*engine, options.screenshotFile, options.screenshotAt, options.width,
                                              options.height, &why);
      if (!screenshot) {
        std::fprintf(stderr, "heelwalker: cannot take the screenshot %s: %s\n", options.screenshotFile.c_str(), why.c_str());
        return 1;
      }
    }
    if (options.sceneFile.empty())
      engine->LoadFirstScene(first);
    else
      engine->scenes().LoadAssetFile(options.sceneFile);
    played.Note(*engine);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heelwalker: %s\n", e.what());
    return 1;
  }
  // Rounded, not truncated: 0.7 s of 0.1 s frames divides to just under 7 in doubles, and
  // truncation would lose the last frame.
  long frames = std::lround(options.seconds / options.frameDt);
  try {
    // Traces the state after the load, before a frame has run, so a run of 60 frames calls
    // WriteFrame 61 times.
    if (trace) trace->WriteFrame(*engine);
    for (long i = 0; i < frames; ++i) {
      // Each source is given the time at which the coming frame will end, so that input due during
      // a frame is fed before it runs.
      timeline.FeedUntil(engine->clock().realtimeSinceStartup + options.frameDt, engine::InputState::Of(*engine));
      if (autoplay) autoplay->BeforeFrame(*engine, engine->clock().realtimeSinceStartup + options.frameDt);
      if (replay) replay->BeforeFrame(*engine, engine->clock().realtimeSinceStartup + options.frameDt);
      // Must follow the sources, whose presses it reads while they are pending, and precede
      // RunFrame.
      if (recorder) recorder->BeforeFrame(*engine, options.frameDt);
      engine->RunFrame(options.frameDt);
      played.Note(*engine);
      if (trace) trace->WriteFrame(*engine);
    }
    // Inside the try because the recorder's Finish throws when a file could not be written; its
    // destructor closes the file but reports nothing.
    if (trace) trace->Finish();
    if (recorder) recorder->Finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "heelwalker: %s\n", e.what());
    return 1;
  }
  // The error line has said why (a full disk, a folder that cannot be written).
  if (screenshot && !screenshot->Failure().empty()) return 1;
  // With --at 5 and a run of 3 s the moment never comes, and the run fails although its frames all
  // ran.
  if (screenshot && !screenshot->Done()) {
    std::fprintf(stderr, "heelwalker: the run ended before --at %g s: no screenshot written\n", options.screenshotAt);
    return 1;
  }
  std::printf("heelwalker: simulated %g s in %ld frames; scenes loaded: %s\n",
              engine->clock().realtimeSinceStartup, frames, played.Text().c_str());
  return 0;
}

}  // namespace app
