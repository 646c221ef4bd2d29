// TimeManager: the one owner of game speed and the place where the game schedules work for later.
// Speed changes come in layers (each layer's factor replaces the time scale; they do not
// multiply) and always move the fixed physics step with the time scale, at 0.01 s per unit of
// scale, so physics keeps 100 steps per real second. Delayed jobs run in real time, so they also
// run while the game is slowed or paused, and they die with the manager's scene.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tweener.h"

namespace Rilv::Utils {

class TimeManager : public engine::Component {
 public:
  static constexpr float kBaseFixedStep = 0.01f;

  // The current manager; when there is none (or it was destroyed with its scene) a new one is made
  // on a new unnamed object of the active scene.
  static TimeManager& Instance();

  // Runs job once, delay real seconds from now, from this manager's per-frame routines; never
  // inside this call, also with delay 0. A job that is empty or throws ends only itself (logged).
  void DoWithDelay(float delay, std::function<void()> job);
  // The same for a callable given as it is (a lambda): kept in the routine's own frame, which is
  // recycled, instead of a std::function's storage.
  template <class Job>
  requires std::is_invocable_v<Job&>
  void DoWithDelay(float delay, Job job) { StartCoroutine(RunDelayedJob(delay, std::move(job))); }
  // Pushes a layer and runs at its factor, at once (duration 0) or by real-time tweens.
  void AddLayer(float tweenerDuration, float factor);
  // Drops the top layer and returns to the one below; with fewer than two layers, normal speed at once.
  void GoBackALayer(float tweenerDuration);
  // Drops every layer and returns to speed 1.
  void GoNormal(float tweenerDuration);

  const std::vector<float>& Layers() const { return _layers; }

  // At creation: the newest manager becomes the current one.
  void Awake() override;

  static void Describe(engine::ComponentType<TimeManager>& t) {
    t.Field("_layers", &TimeManager::_layers);
    t.Method("AddLayer", &TimeManager::AddLayer);
    t.Method("GoBackALayer", &TimeManager::GoBackALayer);
    t.Method("GoNormal", &TimeManager::GoNormal);
  }

 private:
  static void SetAtOnce(float ts);
  void SetSpeedTweener(float duration, float ts);
  engine::Routine RunDelayed(float delay, std::function<void()> job);
  template <class Job>
  static engine::Routine RunDelayedJob(float delay, Job job) {
    co_await engine::WaitForSecondsRealtime(delay);
    job();
  }

  static engine::Ref<TimeManager> _instance;
  std::vector<float> _layers;
  engine::Tweener _scaleTweener;
  engine::Tweener _fixedDTTweener;
};

}  // namespace Rilv::Utils
