// Stack: a chain of look-alike links (Stackee) that trail one behind the other, such as a pile or a
// queue of followers. Links are made ahead of time (initFill + 1 at start, all hidden with the
// base) and are shown and hidden rather than made and destroyed; a new one is made only when every
// link is shown. OnPlusPlus fires when the chain grows, at most once per rest period of game time.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/scene/component_registry.h"
#include "ozk_utils/stackee.h"

namespace Ozk::Utils {

class Stack : public engine::Component {
 public:
  // Links the debug key (Space released) adds at once.
  static constexpr int kDebugKeyAmount = 60;

  engine::SceneEvent<> OnPlusPlus;

  // Scene-wired: shows one more link (the base first), snapped into place, or makes one when every
  // link is shown; fires OnPlusPlus unless a rest period is running.
  void PlusPlus();
  // Scene-wired: PlusPlus() amount times; nothing for 0 or less.
  void PlusPlus(int amount);
  // Scene-wired: hides the last shown link; nothing when none is shown. Fires nothing.
  void MinusMinus();
  // True while at least one link is shown.
  bool CanUnload() const;
  // Makes a link from the template at the tail, placed at the _nextPos of the last one.
  Stackee& AddStackee();
  // Makes i + 1 links (none for i < 0) and then hides every link, the base included.
  void AddStackees(int i);
  // The last link made, or the base when none was made.
  Stackee& GetLastStackee();

  // At start: the links are made ahead and hidden.
  void Start() override;
  // Each frame: the debug key.
  void Update() override;

  int Count() const { return _count; }
  bool CanTriggerEvent() const { return _canTriggerEvent; }
  const std::vector<engine::Ref<Stackee>>& Links() const { return _stack; }
  Stackee* Base() const { return _base.Get(); }

  static void Describe(engine::ComponentType<Stack>& t) {
    t.Field("OnPlusPlus", &Stack::OnPlusPlus);
    t.Field("_base", &Stack::_base);
    t.Field("_stackePrefab", &Stack::_stackePrefab);
    t.Field("initFill", &Stack::initFill);
    t.Field("_EventRest", &Stack::_eventRest);  // the scene files' name
    t.Method<void()>("PlusPlus", &Stack::PlusPlus);
    t.Method<void(int)>("PlusPlus", &Stack::PlusPlus);
    t.Method("MinusMinus", &Stack::MinusMinus);
    t.Method("CanUnload", &Stack::CanUnload);
  }

 private:
  engine::Routine RestForEvent();

  engine::Ref<Stackee> _base;
  std::vector<engine::Ref<Stackee>> _stack;
  engine::Ref<engine::GameObject> _stackePrefab;
  int _count = 0;
  int initFill = 50;
  float _eventRest = 1;
  bool _canTriggerEvent = true;
};

}  // namespace Ozk::Utils
