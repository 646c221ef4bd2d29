/*
 * Turns a transform, a mesh, or a camera with a light into the matrices and settings a frame is
 * drawn with. ModelMatrix takes a transform's current pose, DrawModelMatrix prefers a pose between
 * fixed steps, and View::From fills one View by value. They share the same
 * rotation-and-translation helper, so the camera and the meshes place things by one convention.
 */
#include "view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/draw_interpolation.h"
#include "light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// Rotates first, then moves. glm's quaternion constructor takes w first, unlike the x, y, z, w
// order used elsewhere in the engine.
glm::mat4 RotationTranslation(Vector3 p, Quaternion q) {
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  return m * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}
}  // namespace

glm::mat4 ModelMatrix(const Transform& t) {
  Vector3 s = t.LossyScale();
  return glm::scale(RotationTranslation(t.Position(), t.Rotation()), glm::vec3(s.x, s.y, s.z));
}

glm::mat4 DrawModelMatrix(const MeshRenderer& r) {
  const Transform& t = r.transform();
  Engine* e = Engine::TryCurrent();
  const DrawPoses* poses = e ? e->FindSubsystem<DrawPoses>() : nullptr;
  Vector3 p;
  Quaternion q;
  // With no current engine, no DrawPoses subsystem or no recorded pose to show, the mesh is drawn
  // where its transform stands now.
  if (!poses || !r.DrawPoseRecord().Drawn(t, poses->LastStep(), DrawPoses::Alpha(), p, q)) return ModelMatrix(t);
  // Only position and rotation come from between the steps; the scale is the current one.
  Vector3 s = t.LossyScale();
  return glm::scale(RotationTranslation(p, q), glm::vec3(s.x, s.y, s.z));
}

// Either pointer may be null: the View then keeps its defaults for that half, and hasCamera stays
// false without a camera.
View View::From(const Camera* camera, const Light* light, int width, int height) {
  View v;
  // A zero size would divide by zero in the aspect ratio below.
  v.width = width > 0 ? width : 1;
  v.height = height > 0 ? height : 1;
  if (camera) {
    // A camera that moves in fixed steps is seen from between its last two step poses.
    Vector3 position;
    Quaternion rotation;
    DrawInterpolation::DrawnPose(camera->transform(), position, rotation);
    v.hasCamera = true;
    v.cameraPosition = position;
    v.cameraRight = rotation * Vector3{1, 0, 0};
    v.cameraUp = rotation * Vector3{0, 1, 0};
    v.cameraForward = rotation * Vector3{0, 0, 1};
    // The camera looks along its +z; GL's eye space looks along −z.
    v.viewMatrix = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(RotationTranslation(position, rotation));
    // The projection divides by far minus near, so near stays above zero and far beyond near: near
    // 0.3 with far 0.1 gives far 1.3.
    const float nearPlane = camera->nearClipPlane > 1e-4f ? camera->nearClipPlane : 1e-4f;
    const float farPlane = camera->farClipPlane > nearPlane ? camera->farClipPlane : nearPlane + 1;
    // At 0 or 180 degrees the tangent of the half angle degenerates.
    const float fov = Mathf::Clamp(camera->fieldOfView, 1.0f, 179.0f);
    v.projection = glm::perspective(fov * Mathf::kDeg2Rad, static_cast<float>(v.width) / static_cast<float>(v.height),
                                    nearPlane, farPlane);
    v.viewProj = v.projection * v.viewMatrix;
    v.skyTop = camera->skyTopColor;
    v.horizon = camera->backgroundColor;
    v.solidBackground = camera->clearFlags == CameraClearFlags::SolidColor;
    v.fogDistance = camera->fogDistance;
  }
  if (light) {
    Vector3 d = light->transform().Forward().Normalized();
    // toLight points against the light's forward; a zero direction leaves the default.
    if (d != Vector3{}) v.toLight = -d;
    const float k = light->intensity;
    v.lightColor = {light->color.r * k, light->color.g * k, light->color.b * k, 1};
    v.ambientSky = light->ambientSky;
    v.ambientGround = light->ambientGround;
    v.shadows = light->shadows != LightShadows::None;
    v.shadowStrength = light->shadowStrength;
    v.shadowDistance = light->shadowDistance;
  }
  // Applies to the default direction too, which is slightly longer than 1.
  v.toLight = v.toLight.Normalized();
  return v;
}

}  // namespace engine
