// TweenCore: one running tween, as the tween manager advances it. ValueTween<T> moves a value of
// type T from the value read when it starts moving (its first advance after the delay) to an end
// value, writing it through a setter. Game code
// holds tweens only through Tweener handles (tweener.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenCore {
 public:
  enum class State { Running, Completed, Killed };

  explicit TweenCore(float duration) : duration_(duration) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  State state() const { return state_; }
  bool IsRunning() const { return state_ == State::Running; }
  // Seconds advanced so far (after the delay), on the tween's own clock.
  double Elapsed() const { return elapsed_; }

  bool independentUpdate = false;  // advances on real time, also at time scale 0
  Ease ease = kDefaultEase;
  float delay = 0;                 // seconds before the value starts to move
  std::function<void()> onComplete;

  // Binds the tween to an object: once it is destroyed, the tween dies without touching anything.
  void SetTarget(const Object& target) {
    target_ = target.LifetimeToken();
    hasTarget_ = true;
  }
  bool TargetGone() const { return hasTarget_ && target_.expired(); }
  bool IsBoundTo(const Object& target) const {
    auto token = target_.lock();
    return hasTarget_ && token && token == target.LifetimeToken();
  }

  // Advances by dt seconds. Returns true when this call completed the tween (the caller then runs
  // the completion callback, outside any iteration it must keep intact).
  bool Advance(double dt) {
    if (state_ != State::Running) return false;
    if (waited_ < delay) {
      waited_ += dt;
      if (waited_ < static_cast<double>(delay) - kEndTolerance) return false;
      dt = waited_ - delay;
    }
    if (!begun_) {
      Begin();
      begun_ = true;
    }
    elapsed_ += dt;
    // The tolerance absorbs the float duration against the double clock: a 0.1f tween ends after
    // ten 0.01 s frames, not eleven.
    if (duration_ <= 0 || elapsed_ >= static_cast<double>(duration_) - kEndTolerance) {
      state_ = State::Completed;
      Apply(1.0f);
      return true;
    }
    Apply(Evaluate(ease, static_cast<float>(elapsed_ / duration_)));
    return false;
  }
  // Jumps to the end value; true when it was still running.
  bool Complete() {
    if (state_ != State::Running) return false;
    state_ = State::Completed;
    Apply(1.0f);
    return true;
  }
  // Stops where it is.
  void Kill() {
    if (state_ == State::Running) state_ = State::Killed;
  }
  // Drops the getter, setter and callback once the tween has stopped, so that whatever they
  // captured (a handle to this very tween, say) is released with it.
  void ReleaseFunctions() {
    onComplete = nullptr;
    DropAccessors();
  }

 protected:
  // Reads the start value, once, just before the first movement.
  virtual void Begin() = 0;
  // Writes the value at progress p (1 is exactly the end value, also without a Begin).
  virtual void Apply(float p) = 0;
  virtual void DropAccessors() = 0;

 private:
  static constexpr double kEndTolerance = 1e-6;
  float duration_;
  double elapsed_ = 0;
  double waited_ = 0;
  State state_ = State::Running;
  bool begun_ = false;
  std::weak_ptr<const Object*> target_;
  bool hasTarget_ = false;
};

// How a value of type T is interpolated: Lerp(a, b, p) with p = 1 giving exactly b.
template <class T>
struct TweenLerp;

template <>
struct TweenLerp<float> {
  static float Lerp(float a, float b, float p) { return p >= 1 ? b : a + (b - a) * p; }
};
template <>
struct TweenLerp<Vector2> {
  static Vector2 Lerp(Vector2 a, Vector2 b, float p) { return p >= 1 ? b : a + (b - a) * p; }
};
template <>
struct TweenLerp<Vector3> {
  static Vector3 Lerp(Vector3 a, Vector3 b, float p) { return p >= 1 ? b : a + (b - a) * p; }
};
template <>
struct TweenLerp<Color> {
  static Color Lerp(Color a, Color b, float p) {
    if (p >= 1) return b;
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
  }
};
template <>
struct TweenLerp<Quaternion> {
  static Quaternion Lerp(Quaternion a, Quaternion b, float p) { return p >= 1 ? b : Quaternion::Slerp(a, b, p); }
};

template <class T>
class ValueTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, float duration)
      : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 protected:
  void Begin() override { start_ = getter_(); }
  void Apply(float p) override { setter_(p >= 1 ? end_ : TweenLerp<T>::Lerp(start_, end_, p)); }
  void DropAccessors() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

}  // namespace engine
