/*
 * Keeps portals in creation order and walks a copy each step, so Add and Remove during a transit
 * cannot disturb the iteration.
 */
#include "portal_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/portal/portal.h"

namespace engine {

PortalSystem& PortalSystem::Current() {
  return Engine::Current().Subsystem<PortalSystem>();
}

void PortalSystem::Add(Portal& portal) { portals_.push_back(Ref<Portal>(portal)); }

void PortalSystem::Remove(Portal& portal) {
  std::erase_if(portals_, [&](const Ref<Portal>& r) { return !r || r.Get() == &portal; });
}

void PortalSystem::Transit() {
  walk_ = portals_;
  for (const Ref<Portal>& r : walk_) {
    Portal* p = r.Get();
    // Tested just before its turn, since an earlier portal's transit may have destroyed this one.
    if (!p || p->IsDestroying() || !p->IsActiveAndEnabled() || !p->IsOpen()) continue;
    p->Transit();
  }
  std::erase_if(portals_, [](const Ref<Portal>& r) { return !r; });
}

}  // namespace engine
