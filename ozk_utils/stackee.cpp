/*
 * Links form a doubly linked chain: the parent pointer drives the motion, the next pointer carries
 * the event wave backwards.
 */
#include "ozk_utils/stackee.h"

#include <algorithm>

#include "engine/core/time.h"

namespace Ozk::Utils {

void Stackee::RegisterParent(Stackee* p) {
  _parent.Reset(p);
  _hasParent = true;
}

void Stackee::RegisterNext(Stackee* n) { _next.Reset(n); }

engine::Vector3 Stackee::Target() const { return _parent->NextPosition(); }

void Stackee::Snap() {
  if (_hasParent) transform().SetPosition(Target());
}

void Stackee::Update() {
  if (!_hasParent) return;
  transform().SetRotation(_parent->transform().Rotation());
  // At speed 30, a 0.02 s frame closes 0.6 of the gap; frames over 1/30 s are clamped to 1, so the
  // link never overshoots.
  const float t = std::clamp(engine::Time::DeltaTime() * _speed, 0.0f, 1.0f);
  const engine::Vector3 position = transform().Position();
  transform().SetPosition(position + (Target() - position) * t);
}

void Stackee::ActivateEvent() {
  _passedEvent.Invoke();
  if (gameObject().ActiveSelf()) StartCoroutine(PassEvent());
}

engine::Routine Stackee::PassEvent() {
  if (!_next) co_return;
  co_await engine::WaitForSeconds(_eventPassWait);
  // Looked up again because the next link may have been destroyed during the wait.
  if (Stackee* next = _next.Get()) next->ActivateEvent();
}

}  // namespace Ozk::Utils
