// LevelManager: next level, restart and pause for a level's buttons and scene-wired events, and
// the reset to normal time when its level is left. Next wraps from the last scene of the build
// list to the first level (index 1), skipping the launch scene.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

class LevelManager : public engine::Component {
 public:
  static constexpr int kFirstLevel = 1;
  static constexpr float kNormalTimeScale = 1.0f;
  static constexpr float kNormalFixedStep = 0.01f;

  // Loads the next build index (wrapping to 1 after the last) and logs "loading next : <n>".
  void Next();
  // Reloads the active scene at once.
  void Restart();
  // Freezes game time until the level is left; there is no resume.
  void PauseGame();

  bool IsPaused() const { return _isPaused; }

  // Each frame: while paused, time scale and fixed step go back to 0, whatever changed them.
  void Update() override;
  // When the level is left (or the manager destroyed): time scale 1, fixed step 0.01 s.
  void OnDestroy() override;

  static void Describe(engine::ComponentType<LevelManager>& t) {
    t.Method("Next", &LevelManager::Next);
    t.Method("Restart", &LevelManager::Restart);
    t.Method("PauseGame", &LevelManager::PauseGame);
  }

 private:
  bool _isPaused = false;
};

}  // namespace Rilv::Utils
