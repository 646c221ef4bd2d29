// PortalSystem: the engine subsystem that runs every portal's transit test once per physics
// step, in the frame's PostStep phase: right after the physics step and its trigger hooks, so a
// traveller that entered a portal's volume in this step is tested in this step. Portals run in
// the order they were created.
#pragma once

#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/ref.h"

namespace engine {

class Portal;

class PortalSystem : public EngineSubsystem {
 public:
  // The running engine's portal system, created on first use.
  static PortalSystem& Current();

  void Schedule(FrameSchedule& s) override {
    s.Add(FramePhase::PostStep, "portals", [this](double) { Transit(); });
  }
  void Add(Portal& portal);
  void Remove(Portal& portal);
  // Every open portal's transit test, once per physics step.
  void Transit();

 private:
  std::vector<Ref<Portal>> portals_;
  std::vector<Ref<Portal>> walk_;  // this step's copy: portals may come and go during a transit
};

}  // namespace engine
