// TweenCopyPosition: makes its object glide after a target's position and rotation. While follow
// is set, every frame starts a fresh move tween and a fresh rotation tween from the object's
// current pose to the target's, so the object closes a steady share of the gap each frame and
// trails a moving target. The tweens run on game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tweener.h"

namespace Rilv::Utils {

class TweenCopyPosition : public engine::Component {
 public:
  bool follow = false;
  engine::Ref<engine::GameObject> target;
  float duration = 0.5f;

  // Scene-wired: starts following from the next frame.
  void Follow() { follow = true; }
  // Scene-wired: stops following where the object is now (the running tweens are killed).
  void StopFollow();

  // Each frame while following: the previous pair of tweens is killed and a new pair started.
  // Tweens started in an Update are advanced by the same frame's tween update, so each pair moves
  // once before the next frame replaces it.
  void Update() override;

  static void Describe(engine::ComponentType<TweenCopyPosition>& t) {
    t.Field("follow", &TweenCopyPosition::follow);
    t.Field("target", &TweenCopyPosition::target);
    t.Field("duration", &TweenCopyPosition::duration);
    t.Method("Follow", &TweenCopyPosition::Follow);
    t.Method("StopFollow", &TweenCopyPosition::StopFollow);
  }

 private:
  engine::Tweener _tweener;
  engine::Tweener _rotTweener;
  bool _hasTweener = false;
};

}  // namespace Rilv::Utils
