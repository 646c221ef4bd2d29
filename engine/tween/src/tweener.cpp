/*
 * Forwards calls to the shared core while it is running. Setters go through Live, so they leave a
 * stopped or empty handle unchanged, while IsComplete and Elapsed read the core directly and still
 * answer after the end.
 */
#include "engine/tween/tweener.h"

#include "engine/tween/tween_core.h"

namespace engine {

std::shared_ptr<TweenCore> Tweener::Live() const {
  return core_ && core_->IsRunning() ? core_ : nullptr;
}

Tweener& Tweener::SetUpdate(bool independentUpdate) {
  if (auto c = Live()) c->independentUpdate = independentUpdate;
  return *this;
}

Tweener& Tweener::SetEase(Ease ease) {
  if (auto c = Live()) c->ease = ease;
  return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
  if (auto c = Live()) c->delay = seconds;
  return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
  if (auto c = Live()) c->onComplete = std::move(callback);
  return *this;
}

Tweener& Tweener::SetTarget(const Object& target) {
  if (auto c = Live()) c->SetTarget(target);
  return *this;
}

void Tweener::Kill(bool complete) {
  auto c = Live();
  if (!c) return;
  // With its target gone, the tween can't write an end value, so even Kill(true) stops it without
  // the callback.
  if (!complete || c->TargetGone()) {
    c->Kill();
    c->ReleaseFunctions();
    return;
  }
  // Taken out first, since ReleaseFunctions would clear it; it runs last, when the tween is
  // already stopped and its accessors dropped.
  std::function<void()> callback = std::move(c->onComplete);
  c->onComplete = nullptr;
  bool completed = false;
  try {
    completed = c->Complete();
  } catch (...) {
    c->ReleaseFunctions();
    throw;
  }
  c->ReleaseFunctions();
  if (completed && callback) callback();
}

bool Tweener::IsActive() const { return Live() != nullptr; }

bool Tweener::IsComplete() const {
  return core_ && core_->state() == TweenCore::State::Completed;
}

double Tweener::Elapsed() const {
  return core_ ? core_->Elapsed() : 0.0;
}

}  // namespace engine
