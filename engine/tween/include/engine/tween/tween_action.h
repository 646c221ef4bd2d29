// Tween actions: components that play one tween of their own object's transform when a button or
// a scene-wired event calls Play (or at start with playOnStart), so that a level can move, turn or
// scale something without code. Play restarts from wherever the object is; Stop leaves it there;
// Complete jumps to the end. onComplete fires in the tween update of the frame the tween ends.
#pragma once

#include <utility>

#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweener.h"

namespace engine {

template <>
struct EnumNames<Ease> {
  static std::vector<std::pair<const char*, Ease>> Values() {
    return {{"Linear", Ease::Linear},     {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
            {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},   {"OutCubic", Ease::OutCubic},
            {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
            {"InOutSine", Ease::InOutSine}};
  }
};

class TweenAction : public Component {
 public:
  float duration = 1;
  Ease ease = kDefaultEase;
  bool ignoreTimeScale = false;  // run on real time, also while the game is paused
  bool playOnStart = false;
  SceneEvent<> onComplete;

  // Starts the tween again from the current value (a running one stops where it is first).
  void Play();
  // Stops where it is, without onComplete.
  void Stop();
  // Jumps to the end value and fires onComplete (if it was running).
  void Complete();
  bool IsPlaying() const { return tween_.IsActive(); }

  void Start() override;
  void OnDestroy() override;

  template <class T>
  static void DescribeCommon(ComponentType<T>& t) {
    t.Field("duration", &TweenAction::duration);
    t.Field("ease", &TweenAction::ease);
    t.Field("ignoreTimeScale", &TweenAction::ignoreTimeScale);
    t.Field("playOnStart", &TweenAction::playOnStart);
    t.Field("onComplete", &TweenAction::onComplete);
    t.Method("Play", &TweenAction::Play);
    t.Method("Stop", &TweenAction::Stop);
    t.Method("Complete", &TweenAction::Complete);
  }

 protected:
  // Starts this action's tween on the object's transform.
  virtual Tweener Begin() = 0;

 private:
  Tweener tween_;
};

// Moves the object to `to` (world position, or local with `local`).
class TweenMove : public TweenAction {
 public:
  Vector3 to{};
  bool local = false;
  static void Describe(ComponentType<TweenMove>& t) {
    DescribeCommon(t);
    t.Field("to", &TweenMove::to);
    t.Field("local", &TweenMove::local);
  }

 protected:
  Tweener Begin() override;
};

// Turns the object to `to` (a rotation, world or local), along the shorter arc.
class TweenRotate : public TweenAction {
 public:
  Quaternion to{};
  bool local = false;
  static void Describe(ComponentType<TweenRotate>& t) {
    DescribeCommon(t);
    t.Field("to", &TweenRotate::to);
    t.Field("local", &TweenRotate::local);
  }

 protected:
  Tweener Begin() override;
};

// Scales the object (local scale) to `to`.
class TweenScale : public TweenAction {
 public:
  Vector3 to{1, 1, 1};
  static void Describe(ComponentType<TweenScale>& t) {
    DescribeCommon(t);
    t.Field("to", &TweenScale::to);
  }

 protected:
  Tweener Begin() override;
};

}  // namespace engine
