#include "engine/tween/tween.h"

#include "engine/core/game_object.h"  // before engine.h, whose templates need the complete types
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tween {

namespace {
TweenManager& Manager() { return Engine::Current().tweens(); }

// Getters and setters usually capture the component that starts the tween; binding to it keeps a
// tween from writing through a destroyed component.
template <class T>
Tweener Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  Tweener h = Manager().To<T>(std::move(getter), std::move(setter), end, duration);
  if (Component* starter = Engine::Current().CurrentComponent()) h.SetTarget(*starter);
  return h;
}

// The setter reaches the transform only through its object's lifetime, which the binding checks
// before every write.
template <class T>
Tweener OnTransform(Transform& t, T (Transform::*get)() const, void (Transform::*set)(T), T end, float duration) {
  Transform* tp = &t;
  Tweener h = Make<T>([tp, get] { return (tp->*get)(); }, [tp, set](T v) { (tp->*set)(v); }, end, duration);
  h.SetTarget(t.gameObject());
  return h;
}
}  // namespace

Tweener To(std::function<float()> g, std::function<void(float)> s, float end, float d) { return Make<float>(std::move(g), std::move(s), end, d); }
Tweener To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) { return Make<Vector2>(std::move(g), std::move(s), end, d); }
Tweener To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) { return Make<Vector3>(std::move(g), std::move(s), end, d); }
Tweener To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) { return Make<Color>(std::move(g), std::move(s), end, d); }
Tweener To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float d) { return Make<Quaternion>(std::move(g), std::move(s), end, d); }

Tweener Move(Transform& t, Vector3 end, float d) { return OnTransform<Vector3>(t, &Transform::Position, &Transform::SetPosition, end, d); }
Tweener LocalMove(Transform& t, Vector3 end, float d) { return OnTransform<Vector3>(t, &Transform::LocalPosition, &Transform::SetLocalPosition, end, d); }
Tweener Rotate(Transform& t, Quaternion end, float d) { return OnTransform<Quaternion>(t, &Transform::Rotation, &Transform::SetRotation, end, d); }
Tweener LocalRotate(Transform& t, Quaternion end, float d) { return OnTransform<Quaternion>(t, &Transform::LocalRotation, &Transform::SetLocalRotation, end, d); }
Tweener Scale(Transform& t, Vector3 end, float d) { return OnTransform<Vector3>(t, &Transform::LocalScale, &Transform::SetLocalScale, end, d); }

int KillTweensOf(const Object& target, bool complete) { return Manager().KillTweensOf(target, complete); }

}  // namespace engine::Tween
