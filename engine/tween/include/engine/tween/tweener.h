// Tweener: a handle to a tween. It is cheap to copy, empty until assigned, and stays safe after the
// tween has finished or been killed (every call on a stopped tween does nothing; the handle keeps
// only the stopped tween's state, not what its getter and setter captured). Setters return the
// handle so they chain: Tween::To(get, set, 1, 0.5f).SetUpdate(true).OnComplete(done).
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenCore;

class Tweener {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // true: the tween advances on real time, whatever the time scale (also at 0).
  Tweener& SetUpdate(bool independentUpdate);
  Tweener& SetEase(Ease ease);
  // Seconds (on the tween's own clock) before the value starts moving.
  Tweener& SetDelay(float seconds);
  // Runs once, in the tween update of the frame in which the tween reaches its end value (or
  // inside Kill(true)). A killed-without-completing tween never calls it.
  Tweener& OnComplete(std::function<void()> callback);
  // Binds the tween to an object: when the object is destroyed the tween dies quietly.
  Tweener& SetTarget(const Object& target);

  // Stops the tween. complete = false leaves the value where it is; true jumps to the end value
  // and runs the completion callback. Killing a finished tween, or an empty handle, does nothing.
  void Kill(bool complete = false);

  // True while the tween exists and has neither completed nor been killed.
  bool IsActive() const;
  bool IsComplete() const;
  // Seconds the value has moved so far (0 for an empty handle).
  double Elapsed() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<TweenCore> Live() const;
  std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
