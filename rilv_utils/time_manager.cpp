/*
 * Runs delayed jobs as coroutines and steers game speed from a stack of factors. AddLayer,
 * GoBackALayer and GoNormal first update _layers, then pass the resulting factor to SetAtOnce or,
 * for a nonzero duration, to SetSpeedTweener. Both write time scale and fixed step as a pair.
 * Callers reach the current manager through the static _instance.
 */
#include "rilv_utils/time_manager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace Rilv::Utils {

engine::Ref<TimeManager> TimeManager::_instance;

TimeManager& TimeManager::Instance() {
  // The Ref tests false once its manager is destroyed, so the first call after a scene change
  // builds a new one.
  if (!_instance) {
    engine::GameObject& holder = engine::GameObject::Create("");
    _instance.Reset(&holder.AddComponent<TimeManager>());
  }
  return *_instance;
}

void TimeManager::Awake() { _instance.Reset(this); }

void TimeManager::DoWithDelay(float delay, std::function<void()> job) {
  StartCoroutine(RunDelayed(delay, std::move(job)));
}

// Taking job by value keeps it in the coroutine frame during the wait; a reference could dangle
// after DoWithDelay returns.
engine::Routine TimeManager::RunDelayed(float delay, std::function<void()> job) {
  co_await engine::WaitForSecondsRealtime(delay);
  // Checked after the wait, so the exception arises in the routine and not in DoWithDelay's
  // caller.
  if (!job) throw std::invalid_argument("TimeManager.DoWithDelay was given no job");
  job();
}

void TimeManager::AddLayer(float tweenerDuration, float factor) {
  _layers.push_back(factor);
  if (tweenerDuration != 0)
    SetSpeedTweener(tweenerDuration, factor);
  else
    SetAtOnce(factor);
}

// From layers 0.5, 0.2 it returns to 0.5 with a fixed step of 0.005. From a single layer it clears
// the stack and ignores the duration.
void TimeManager::GoBackALayer(float tweenerDuration) {
  if (_layers.size() < 2) {
    GoNormal(0);
    return;
  }
  _layers.pop_back();
  const float f = _layers.back();
  if (tweenerDuration != 0)
    SetSpeedTweener(tweenerDuration, f);
  else
    SetAtOnce(f);
}

void TimeManager::GoNormal(float tweenerDuration) {
  _layers.clear();
  if (tweenerDuration != 0)
    SetSpeedTweener(tweenerDuration, 1);
  else
    SetAtOnce(1);
}

void TimeManager::SetAtOnce(float ts) {
  engine::Time::SetTimeScale(ts);
  engine::Time::SetFixedDeltaTime(ts * kBaseFixedStep);
}

// Old tweens are killed first so that two do not drive the same value. Each kill has its own try
// block, so a failure in one skips neither the other nor the new tweens.
void TimeManager::SetSpeedTweener(float duration, float ts) {
  try {
    _scaleTweener.Kill(false);
  } catch (...) {
  }
  try {
    _fixedDTTweener.Kill(false);
  } catch (...) {
  }
  // Bound to this manager: a tween must not go on steering time in the next scene, where no
  // manager holds its handle and the level manager has already restored normal speed.
  _scaleTweener = engine::Tween::To([] { return engine::Time::TimeScale(); },
                                    [](float v) { engine::Time::SetTimeScale(v); }, ts, duration)
                      .SetUpdate(true)
                      .SetTarget(*this);
  // Shares duration and target with the scale tween: going from 1 to 0.2, the step moves from 0.01
  // to 0.002 alongside it.
  _fixedDTTweener = engine::Tween::To([] { return engine::Time::FixedDeltaTime(); },
                                      [](float v) { engine::Time::SetFixedDeltaTime(v); }, ts * kBaseFixedStep,
                                      duration)
                        .SetUpdate(true)
                        .SetTarget(*this);
}

}  // namespace Rilv::Utils
