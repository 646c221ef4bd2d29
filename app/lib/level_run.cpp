/*
 * Builds an engine of its own for one level and works out from each frame's record how the level
 * was left. The constructor loads the level and fixes time zero; each Step then feeds input, runs
 * a frame and reads its events, log and loads. Once an end is noted, further steps change nothing.
 */
#include "app/lib/level_run.h"

#include "app/lib/app_options.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace app {

LevelRun::LevelRun(const LevelReplayOptions& options, TimelineEvents events)
    : options_(options), events_(std::move(events)) {
  engine::EngineOptions eo;
  eo.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  eo.seed = options.seed;
  eo.echoLog = false;
  engine_ = std::make_unique<engine::Engine>(eo);
  // Components are registered before the scene that is built from them loads.
  RegisterAllComponents(engine_->registry());
  engine_->scenes().LoadBuildList(eo.assetsDir);
  if (options.sceneFile.empty()) {
    engine_->LoadFirstScene(options.buildIndex);
  } else {
    engine_->scenes().LoadAssetFile(options.sceneFile);
  }
  // Read back from the scene, not from the options, since a scene file has no place in the build
  // list.
  buildIndex_ = engine_->scenes().Active().BuildIndex();
  origin_ = engine_->clock().realtimeSinceStartup;
}

// Defined here, where Engine is a complete type, as the unique_ptr needs to delete it.
LevelRun::~LevelRun() = default;

// next_ is kept, so the new timeline has to begin with the Fed() events already played; otherwise
// the count points at the wrong event.
void LevelRun::SetEvents(TimelineEvents events) { events_ = std::move(events); }

double LevelRun::Time() const { return engine_->clock().realtimeSinceStartup - origin_; }

void LevelRun::Step() {
  if (ended_) return;
  diedThisFrame_ = false;
  engine::Engine& engine = *engine_;
  const double frameEnd = engine.clock().realtimeSinceStartup + options_.frameDt;
  FeedDueEvents(engine::InputState::Of(engine), events_, next_, origin_, frameEnd);
  engine.RunFrame(options_.frameDt);
  ++frames_;
  const engine::FrameRecord& r = engine.frameRecord();
  for (const auto& e : r.events)
    if (e.event == "OnDeath") {
      ++result_.deaths;
      diedThisFrame_ = true;
    }
  result_.seconds = Time();
  // After the last level no load follows, so the refusal is looked for in the log. In a list of 3
  // scenes, level 2 looks for "cannot load scene 3:", and the colon keeps 30 from matching. The
  // text has to stay in step with the message logged.
  if (buildIndex_ >= 0 && buildIndex_ + 1 == engine.scenes().SceneCount()) {
    const std::string refused = "cannot load scene " + std::to_string(buildIndex_ + 1) + ":";
    for (const auto& line : r.log)
      if (line.find(refused) != std::string::npos) {
        result_.end = LevelReplayResult::End::PastTheLastScene;
        ended_ = true;
        return;
      }
  }
  if (!r.loads.empty()) {
    // If one frame loaded several scenes, the last one decides.
    result_.loadedIndex = r.loads.back();
    result_.end = result_.loadedIndex == buildIndex_ + 1 ? LevelReplayResult::End::NextLevel
                  : result_.loadedIndex == buildIndex_   ? LevelReplayResult::End::Reloaded
                                                         : LevelReplayResult::End::OtherScene;
    ended_ = true;
  }
}

}  // namespace app
