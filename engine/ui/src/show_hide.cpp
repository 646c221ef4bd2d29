#include "engine/ui/show_hide.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

void ShowHide::Describe(ComponentType<ShowHide>& t) {
  t.Field("target", &ShowHide::target);
  t.Field("seconds", &ShowHide::seconds);
  t.Method("Show", &ShowHide::Show);
  t.Method("Hide", &ShowHide::Hide);
  t.Method("Toggle", &ShowHide::Toggle);
  t.Method("ShowBriefly", &ShowHide::ShowBriefly);
  t.Method("ShowFor", &ShowHide::ShowFor);
}

// An empty target means this object; a target that was set and is gone is a missing reference
// (the call stops there and the engine logs it), not a reason to hide this object instead.
GameObject& ShowHide::Target() const { return target.WasSet() ? *target : gameObject(); }

void ShowHide::Show() {
  ++generation_;
  Target().SetActive(true);
}

void ShowHide::Hide() {
  ++generation_;
  Target().SetActive(false);
}

void ShowHide::Toggle() {
  GameObject& t = Target();
  ++generation_;
  t.SetActive(!t.ActiveSelf());
}

void ShowHide::ShowBriefly() { ShowFor(seconds); }

void ShowHide::ShowFor(float s) {
  Show();
  // The routine belongs to this component, so hiding its own object would end it: when the
  // target is this object, the wait still runs because the object is shown first.
  StartCoroutine(HideLater(s, generation_));
}

Routine ShowHide::HideLater(float s, int generation) {
  co_await WaitForSeconds(s);
  // A later Show, Hide or ShowFor takes over.
  if (generation == generation_) Target().SetActive(false);
}

}  // namespace engine
