// Stackee: one link of a follower stack. Each frame it takes the rotation of the link ahead of it
// and eases its position towards that link's _nextPos point; the first link (the base) follows
// nothing. ActivateEvent fires the link's _passedEvent and, while the link is shown, hands the
// wave on to the link behind after _eventPassWait seconds of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class Stackee : public engine::Component {
 public:
  void RegisterParent(Stackee* p);
  void RegisterNext(Stackee* n);
  // Puts the link on its place behind the link ahead at once (rotation untouched).
  void Snap();
  // Scene-wired: fires _passedEvent (shown or hidden) and, when this link is shown, passes the
  // wave to the link behind after _eventPassWait.
  void ActivateEvent();

  // Each frame, for a link that follows another: the follow motion.
  void Update() override;

  Stackee* Parent() const { return _parent.Get(); }
  Stackee* Next() const { return _next.Get(); }
  engine::SceneEvent<>& PassedEvent() { return _passedEvent; }
  void SetEventPassWait(float seconds) { _eventPassWait = seconds; }
  // World position of _nextPos, where the link behind this one sits.
  engine::Vector3 NextPosition() const { return _nextPos->transform().Position(); }

  static void Describe(engine::ComponentType<Stackee>& t) {
    t.Field("_nextPos", &Stackee::_nextPos);
    t.Field("_passedEvent", &Stackee::_passedEvent);
    t.Field("_speed", &Stackee::_speed);
    t.Field("_eventPassWait", &Stackee::_eventPassWait);
    t.Method("ActivateEvent", &Stackee::ActivateEvent);
  }

 private:
  engine::Routine PassEvent();
  engine::Vector3 Target() const;

  engine::Ref<engine::GameObject> _nextPos;
  engine::SceneEvent<> _passedEvent;
  float _speed = 30;
  float _eventPassWait = 0.2f;
  engine::Ref<Stackee> _parent;
  engine::Ref<Stackee> _next;
  bool _hasParent = false;
};

}  // namespace Ozk::Utils
