#include "engine/tween/tween_action.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

void TweenAction::Play() {
  tween_.Kill(false);
  tween_ = Begin().SetEase(ease).SetUpdate(ignoreTimeScale);
  // The component's own binding: the tween dies with the component even if the object lives on.
  tween_.SetTarget(*this).OnComplete([this] { onComplete.Invoke(); });
}

void TweenAction::Stop() { tween_.Kill(false); }

void TweenAction::Complete() { tween_.Kill(true); }

void TweenAction::Start() {
  if (playOnStart) Play();
}

void TweenAction::OnDestroy() { tween_.Kill(false); }

Tweener TweenMove::Begin() {
  return local ? Tween::LocalMove(transform(), to, duration) : Tween::Move(transform(), to, duration);
}

Tweener TweenRotate::Begin() {
  return local ? Tween::LocalRotate(transform(), to, duration) : Tween::Rotate(transform(), to, duration);
}

Tweener TweenScale::Begin() { return Tween::Scale(transform(), to, duration); }

}  // namespace engine
