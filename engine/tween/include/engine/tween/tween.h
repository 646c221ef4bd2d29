// Tween: the running engine's tweens, as components start them.
//
//   _fade = engine::Tween::To([this] { return image.color.a; }, [this](float a) { image.color.a = a; },
//                             0.0f, 0.5f).SetUpdate(true).OnComplete([this] { Hide(); });
//   _fade.Kill();  // stops where it is
//
// A tween dies quietly, without writing or completing, when the object it is bound to is
// destroyed. Tweens of a transform are bound to its scene object. Other tweens are bound to the
// component that started them: inside one of its hooks (Awake, Start, Update, a trigger...), a
// scene-wired call of one of its methods (the call runs as the component called), or a step of one
// of its routines (steps run as the routine's owner, see routine_scheduler.h). Elsewhere (a
// completion callback, plain code) they are bound to nothing. SetTarget replaces the binding.
//
// A tween first moves in the frame it is made when that is before the frame's tween update (see
// tween_manager.h), else in the next frame.
#pragma once

#include <functional>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tweener.h"

namespace engine {

class Object;
class Transform;

namespace Tween {

Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tweener To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tweener To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
Tweener To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end, float duration);

// World position, local position, world rotation (the shorter arc), local rotation, local scale.
Tweener Move(Transform& transform, Vector3 end, float duration);
Tweener LocalMove(Transform& transform, Vector3 end, float duration);
Tweener Rotate(Transform& transform, Quaternion end, float duration);
Tweener LocalRotate(Transform& transform, Quaternion end, float duration);
Tweener Scale(Transform& transform, Vector3 end, float duration);

// Stops every tween bound to target (complete as in Tweener::Kill); returns how many.
int KillTweensOf(const Object& target, bool complete = false);

}  // namespace Tween
}  // namespace engine
