// SceneLines: what the wireframe key shows, as world-space line segments: colliders (green),
// trigger volumes (yellow), portal entry planes with their facing (blue) and the cameras' targets
// (magenta), for the active and the persistent scene. Kept apart from the drawing so that the
// geometry can be checked without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/vector.h"

namespace app::dev {

struct SceneLine {
  enum Kind : std::uint8_t { Collider, Trigger, PortalPlane, CameraTarget };
  engine::Vector3 a, b;
  Kind kind;
};

// Appends the segments of every active, enabled collider, portal and camera target.
void CollectSceneLines(engine::Engine& engine, std::vector<SceneLine>& out);

// The object under a screen point (pixels from the bottom-left, as the game's input has them):
// the nearest collider or trigger the main camera's ray meets, else the object whose renderer's
// centre is nearest the point within 24 pixels; nullptr when neither.
engine::GameObject* PickObject(engine::Engine& engine, float x, float y);

}  // namespace app::dev
