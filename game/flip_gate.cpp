#include "game/flip_gate.h"

#include "engine/core/engine.h"
#include "ozk_vantrel/pm_flipper.h"

void FlipGate::Describe(engine::ComponentType<FlipGate>& t) {
  t.Field("flipsNeeded", &FlipGate::flipsNeeded);
  t.Field("OnCount", &FlipGate::OnCount);
  t.Field("OnOpen", &FlipGate::OnOpen);
  t.Method("Flip", &FlipGate::Flip);
}

void FlipGate::Start() {
  auto* flipper = engine::FindObjectOfType<Ozk::Vantrel::PMFlipper>();
  if (!flipper) return;
  // The character may outlive the gate (a level can destroy it): the listener holds it weakly.
  engine::Ref<FlipGate> self(this);
  flipper->OnFlip.AddListener([self] {
    if (FlipGate* gate = self.Get()) gate->Flip();
  });
}

void FlipGate::Flip() {
  if (open_) return;
  ++flips_;
  if (flips_ >= flipsNeeded) {
    open_ = true;
    OnOpen.Invoke();
  } else {
    OnCount.Invoke();
  }
}
