// The mapping of a portal pair: a pose on the entry side becomes the pose mirrored through the
// pair on the exit side, at the same offset from the exit plane as from the entry plane, turned
// half a turn about the exit plane's up axis. The portal uses it for its travellers and the
// renderer for the camera that looks through the opening.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform;

struct PortalPose {
  Vector3 position;
  Quaternion rotation;
};

// A world point in the entry plane's local frame (scale included).
Vector3 PortalLocal(const Transform& entry, Vector3 world);
// The world point whose coordinates in the exit's frame are (-p.x, p.y, -p.z).
Vector3 PortalMapPoint(const Transform& exit, Vector3 entryLocal);
// R(180°, up of exit) · rot(exit) · rot(entry)⁻¹ · rotation.
Quaternion PortalMapRotation(const Transform& entry, const Transform& exit, Quaternion rotation);
// Both at once, for a world pose on the entry side.
PortalPose PortalMap(const Transform& entry, const Transform& exit, Vector3 position, Quaternion rotation);

}  // namespace engine
