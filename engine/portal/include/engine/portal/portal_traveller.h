// PortalTraveller: what an object must offer to pass through a portal. The portal reads Position
// once per physics step while it tracks the object and, whenever that point lies within the
// transit band of its entry plane, calls Teleport with the pose mapped to the other side. The
// portal keeps calling for as long as the point stays in the band: a traveller ignores the calls
// it does not want.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

class PortalTraveller {
 public:
  virtual ~PortalTraveller() = default;
  // Inside the portal's physics step: take this world pose. entry is the entry plane passed,
  // exit its partner's entry plane.
  virtual void Teleport(Vector3 position, Quaternion rotation, GameObject& entry, GameObject& exit) = 0;
  // Not consulted by the portal; kept for travellers that want to tell the portal about it.
  virtual bool UseThreshold() const = 0;
  // The world point tested against the transit band.
  virtual Vector3 Position() const = 0;
};

}  // namespace engine
