// RemoteView: a surface that shows the scene as a camera elsewhere sees it — the opening of a
// portal. Before each frame the renderer asks every active one where that camera stands, given
// the main camera's pose; it draws the scene from there into a texture of the frame's size, with
// the near plane laid along a clip plane so that nothing between that camera and the place it
// looks through gets in the way, and then draws the surface — a quad in the local xy plane of
// SurfaceTransform, SurfaceSize across — with the texture laid on in screen space. The opening
// thus looks like a window onto the other place, from wherever the player's camera stands.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform;

class RemoteView {
 public:
  struct Eye {
    Vector3 position;
    Quaternion rotation;
    // Only what lies on the side of this plane that its normal points to is drawn.
    Vector3 clipPoint, clipNormal;
  };
  virtual ~RemoteView() = default;
  // Called before each frame is drawn, with the main camera's world pose; false when there is
  // nothing to show this frame (closed, no partner).
  virtual bool RemoteEye(Vector3 cameraPosition, Quaternion cameraRotation, Eye& eye) const = 0;
  virtual const Transform& SurfaceTransform() const = 0;
  // The surface's width and height in SurfaceTransform's local units.
  virtual Vector2 SurfaceSize() const = 0;
};

}  // namespace engine
