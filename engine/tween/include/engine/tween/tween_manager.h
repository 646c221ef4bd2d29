// TweenManager: owns the engine's tweens and advances them once per frame, in the frame schedule's
// Tweens phase (after Update and the routines, before LateUpdate). A tween starts in the frame it
// is made: one created before the frame's tween update (in FixedUpdate, a contact, Update, a routine
// step, Awake during a load, between frames) is advanced by that update with the frame's time; one
// created after it (LateUpdate, the interface, end-of-frame routines) or during it (by a setter or a
// completion callback) by the next frame's. So a component that kills and restarts a tween every
// Update moves a frame's share every frame. Completion callbacks run in the update, after every
// tween of the frame has been advanced, in creation order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"
#include "engine/tween/tweener.h"

namespace engine {

class Object;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // gameDt: this frame's game time; realDt: its real time (tweens marked independent of the
  // time scale use it).
  void Update(double gameDt, double realDt);

  // A tween of a value read through getter and written through setter, from the value read when
  // it starts moving to end over duration seconds (0: at the next update).
  template <class T>
  Tweener To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    tweens_.push_back(core);
    return Tweener(core);
  }

  // Stops every tween bound to target; complete as in Tweener::Kill. Returns how many it stopped.
  int KillTweensOf(const Object& target, bool complete = false);
  // Stops every tween without completing it.
  void KillAll();
  // Tweens still running.
  int ActiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
