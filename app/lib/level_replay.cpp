#include "app/lib/level_replay.h"

#include "app/lib/app_options.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/component_catalogue.h"

namespace app {

LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events) {
  return ReplayLevel(options, events, nullptr);
}

LevelReplayResult ReplayLevel(const LevelReplayOptions& options, const TimelineEvents& events,
                              const ReplayFrameHook& afterFrame) {
  engine::EngineOptions eo;
  eo.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  eo.seed = options.seed;
  eo.echoLog = false;
  engine::Engine engine(eo);
  RegisterAllComponents(engine.registry());
  engine.scenes().LoadBuildList(eo.assetsDir);

  SolutionPlayer player;
  player.SetSolution(options.buildIndex, events);
  engine.LoadFirstScene(options.buildIndex);
  const double start = engine.clock().realtimeSinceStartup;
  LevelReplayResult result;
  const long frames = static_cast<long>(options.maxSeconds / options.frameDt + 0.5);
  for (long i = 0; i < frames; ++i) {
    player.BeforeFrame(engine, engine.clock().realtimeSinceStartup + options.frameDt);
    engine.RunFrame(options.frameDt);
    const engine::FrameRecord& r = engine.frameRecord();
    for (const auto& e : r.events)
      if (e.event == "OnDeath") ++result.deaths;
    if (afterFrame) afterFrame(engine, engine.clock().realtimeSinceStartup - start, !r.loads.empty());
    if (options.buildIndex + 1 == engine.scenes().SceneCount()) {
      const std::string refused = "cannot load scene " + std::to_string(options.buildIndex + 1) + ":";
      for (const auto& line : r.log)
        if (line.find(refused) != std::string::npos) {
          result.end = LevelReplayResult::End::PastTheLastScene;
          result.seconds = engine.clock().realtimeSinceStartup - start;
          return result;
        }
    }
    if (!r.loads.empty()) {
      result.loadedIndex = r.loads.back();
      result.seconds = engine.clock().realtimeSinceStartup - start;
      result.end = result.loadedIndex == options.buildIndex + 1 ? LevelReplayResult::End::NextLevel
                   : result.loadedIndex == options.buildIndex   ? LevelReplayResult::End::Reloaded
                                                                : LevelReplayResult::End::OtherScene;
      return result;
    }
  }
  result.seconds = engine.clock().realtimeSinceStartup - start;
  return result;
}

const char* ToString(LevelReplayResult::End end) {
  switch (end) {
    case LevelReplayResult::End::NextLevel: return "finished (the next level loaded)";
    case LevelReplayResult::End::PastTheLastScene: return "finished (the last scene of the build list)";
    case LevelReplayResult::End::Reloaded: return "reloaded (a death or a restart)";
    case LevelReplayResult::End::OtherScene: return "left for another scene";
    case LevelReplayResult::End::TimedOut: return "timed out";
  }
  return "?";
}

}  // namespace app
