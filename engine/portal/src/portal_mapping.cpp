/*
 * Carries a pose through a portal pair by way of the planes' local frames; PortalMap joins the
 * point and rotation halves.
 */
#include "engine/portal/portal_mapping.h"

#include "engine/core/transform.h"

namespace engine {

Vector3 PortalLocal(const Transform& entry, Vector3 world) { return entry.InverseTransformPoint(world); }

// A local point (1, 2, 0.5) leaves at (-1, 2, -0.5) in the exit's frame.
Vector3 PortalMapPoint(const Transform& exit, Vector3 p) { return exit.TransformPoint({-p.x, p.y, -p.z}); }

Quaternion PortalMapRotation(const Transform& entry, const Transform& exit, Quaternion rotation) {
  return Quaternion::AngleAxis(180, exit.Up()) * exit.Rotation() * entry.Rotation().Inverse() * rotation;
}

PortalPose PortalMap(const Transform& entry, const Transform& exit, Vector3 position, Quaternion rotation) {
  return {PortalMapPoint(exit, PortalLocal(entry, position)), PortalMapRotation(entry, exit, rotation)};
}

}  // namespace engine
