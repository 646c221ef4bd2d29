/*
 * Update works in three steps: it advances the tweens listed when it began, runs the callbacks of
 * those that completed, then compacts the list. Tweens are held by shared_ptr, so handles can
 * outlive their place in the list, and stopping one only changes its state until compaction drops
 * it.
 */
#include "engine/tween/tween_manager.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

TweenManager& TweenManager::Of(Engine& engine) {
  EnginePart* part = engine.part(EnginePartSlot::Tweens);
  if (!part) part = &engine.SetPart(EnginePartSlot::Tweens, std::make_unique<TweenManager>());
  return static_cast<TweenManager&>(*part);
}

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  for (auto& t : tweens_) t->ReleaseFunctions();
}

void TweenManager::Update(double gameDt, double realDt) {
  // Tweens started by a setter or a callback below land after `count` and wait for the next update.
  const size_t count = tweens_.size();
  std::vector<std::shared_ptr<TweenCore>> completed;
  for (size_t i = 0; i < count; ++i) {
    // A copy, because a setter may start a tween and so reallocate tweens_ during Advance.
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->IsRunning()) continue;
    // Tested before Advance, so neither getter nor setter runs for a destroyed target.
    if (t->TargetGone()) {
      t->Kill();
      continue;
    }
    try {
      if (t->Advance(t->independentUpdate ? realDt : gameDt)) completed.push_back(t);
    } catch (const std::exception& e) {
      // Only this tween stops. If its final write threw, it is already Completed and Kill changes
      // nothing, but its callback is still skipped because push_back was not reached.
      t->Kill();
      Log::Error(std::string("a tween stopped: its setter failed: ") + e.what());
    } catch (...) {
      t->Kill();
      Log::Error("a tween stopped: its setter failed");
    }
  }
  for (auto& t : completed) {
    std::function<void()> callback = std::move(t->onComplete);
    t->onComplete = nullptr;
    if (!callback) continue;
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("a tween's completion callback failed: ") + e.what());
    } catch (...) {
      Log::Error("a tween's completion callback failed");
    }
  }
  // Compact: stopped tweens leave the list (handles keep what they need).
  size_t w = 0;
  // Runs to the current size, not count, so tweens added during this update are kept.
  for (size_t r = 0; r < tweens_.size(); ++r) {
    if (tweens_[r]->IsRunning()) {
      if (w != r) tweens_[w] = std::move(tweens_[r]);
      ++w;
    } else {
      tweens_[r]->ReleaseFunctions();
    }
  }
  tweens_.resize(w);
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
  int stopped = 0;
  // Copy: a completion callback may start new tweens.
  auto snapshot = tweens_;
  for (auto& t : snapshot) {
    if (!t->IsRunning() || !t->IsBoundTo(target)) continue;
    // Going through a handle also releases the functions and, with complete, runs the callback.
    Tweener(t).Kill(complete);
    ++stopped;
  }
  return stopped;
}

void TweenManager::KillAll() {
  for (auto& t : tweens_) {
    t->Kill();
    t->ReleaseFunctions();
  }
  tweens_.clear();
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (t->IsRunning()) ++n;
  return n;
}

}  // namespace engine
