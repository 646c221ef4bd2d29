/*
 * Exposes the camera's settings to scene files, finds the camera to draw from and projects world
 * points to the screen. The lookup walks the engine's live components on each call and stores
 * nothing.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"

namespace engine {

const std::vector<std::pair<std::string, CameraClearFlags>>& EnumNames<CameraClearFlags>::Values() {
  static const std::vector<std::pair<std::string, CameraClearFlags>> v = {{"Sky", CameraClearFlags::Sky},
                                                                          {"SolidColor", CameraClearFlags::SolidColor}};
  return v;
}

void Camera::Describe(ComponentType<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("skyTopColor", &Camera::skyTopColor);
  t.Field("fogDistance", &Camera::fogDistance);
}

// The first usable camera tagged MainCamera wins; failing that, the first usable one of any tag.
// Null without an engine or such a camera.
Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Camera* any = nullptr;
  for (Component* c : e->LiveComponents()) {
    auto* cam = dynamic_cast<Camera*>(c);
    if (!cam || cam->IsDestroying() || !cam->IsActiveAndEnabled()) continue;
    if (cam->gameObject().CompareTag("MainCamera")) return cam;
    if (!any) any = cam;
  }
  return any;
}

// Returns pixels with y growing upwards, and in z the depth along the view axis, negative behind
// the camera. There x and y come out mirrored, so check z first. With a 90 degree field of view (f
// = 1) at 800 × 600, local (0, 5, 10) gives (400, 450, 10).
Vector3 Camera::WorldToScreenPoint(Vector3 world, int w, int h) const {
  if (w <= 0 || h <= 0) {
    w = Screen::Width();
    h = Screen::Height();
  }
  const Transform& t = transform();
  Vector3 local = t.Rotation().Inverse() * (world - t.Position());
  const float f = 1.0f / std::tan(0.5f * fieldOfView * Mathf::kDeg2Rad);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  // A point level with the camera has no projection; this avoids dividing by zero.
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  const float ndcX = local.x * f / aspect / local.z;
  const float ndcY = local.y * f / local.z;
  return {(ndcX * 0.5f + 0.5f) * static_cast<float>(w), (ndcY * 0.5f + 0.5f) * static_cast<float>(h), local.z};
}

}  // namespace engine
