// PortalSystem: the engine subsystem that runs every portal's transit test once per physics
// step. It is created after the physics system, so its FixedStep runs right after the physics
// step and its trigger hooks (a traveller that entered a portal's volume in this step is tested
// in this step); portals run in the order they were created.
#pragma once

#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/ref.h"

namespace engine {

class Portal;

class PortalSystem : public EngineSubsystem {
 public:
  // The running engine's portal system, created (after its physics system) on first use.
  static PortalSystem& Current();

  void Add(Portal& portal);
  void Remove(Portal& portal);
  void FixedStep(double dt) override;

 private:
  std::vector<Ref<Portal>> portals_;
  std::vector<Ref<Portal>> walk_;  // this step's copy: portals may come and go during a transit
};

}  // namespace engine
