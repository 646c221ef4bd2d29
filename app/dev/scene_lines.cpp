/*
 * Gathers world-space debug lines from the live components and finds the object under a screen
 * point. CollectSceneLines sorts each active component by its type and hands it to the helpers,
 * which append to out without clearing it. PickObject is separate: it casts a ray from the main
 * camera against the colliders, and if that finds nothing it takes the mesh renderer whose
 * position is nearest on screen.
 */
#include "app/dev/scene_lines.h"

#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/portal/portal.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera_script.h"
#include "rilv_utils/camera_follower_xz.h"

namespace app::dev {

namespace {

using engine::Vector3;

void Box(const engine::Transform& t, Vector3 center, Vector3 size, SceneLine::Kind kind, std::vector<SceneLine>& out) {
  Vector3 c[8];
  // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 is +x, -y, +z. Each corner goes
  // through the transform by itself, so rotation and uneven scale show in the box.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z};
    c[i] = t.TransformPoint(center + corner);
  }
  // An edge joins two corners that differ in one bit and is added from the corner where that bit
  // is clear, so the 12 edges come out once each.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) out.push_back({c[i], c[i | bit], kind});
}

// A circle of radius r around center in the plane of axes u and v.
void Circle(Vector3 center, Vector3 u, Vector3 v, float r, SceneLine::Kind kind, std::vector<SceneLine>& out) {
  constexpr int kSegments = 24;
  // Starts at angle 0, on u. Step 6 of 24 is a quarter turn and lands on v; step 24 is back at the
  // start and closes the ring. u and v must be perpendicular and of unit length.
  Vector3 last = center + u * r;
  for (int i = 1; i <= kSegments; ++i) {
    const float a = 2.0f * engine::Mathf::kPi * static_cast<float>(i) / kSegments;
    const Vector3 p = center + u * (r * std::cos(a)) + v * (r * std::sin(a));
    out.push_back({last, p, kind});
    last = p;
  }
}

// Turns a scale into one factor for radii: (1, -3, 2) gives 3. The absolute value keeps a mirrored
// object's radius positive.
float MaxAbs(Vector3 s) { return std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z))); }

void Collider(const engine::Collider& c, std::vector<SceneLine>& out) {
  const engine::Transform& t = c.transform();
  const SceneLine::Kind kind = c.IsTrigger() ? SceneLine::Trigger : SceneLine::Collider;
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    // The size stays in local units, as Box applies the transform; the round shapes below work in
    // world space and scale themselves.
    Box(t, c.Center(), box->Size(), kind, out);
  } else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
    const Vector3 center = t.TransformPoint(c.Center());
    const float r = sphere->Radius() * MaxAbs(t.LossyScale());
    Circle(center, t.Right(), t.Up(), r, kind, out);
    Circle(center, t.Up(), t.Forward(), r, kind, out);
    Circle(center, t.Forward(), t.Right(), r, kind, out);
  } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    const Vector3 axes[3] = {t.Right(), t.Up(), t.Forward()};
    // A direction outside 0 to 2 is taken as 1, the up axis, which also keeps the index into axes
    // in range.
    const int d = capsule->Direction() < 0 || capsule->Direction() > 2 ? 1 : capsule->Direction();
    // The other two axes follow in turn: for d = 1, along is up, u is forward and v is right.
    const Vector3 along = axes[d], u = axes[(d + 1) % 3], v = axes[(d + 2) % 3];
    const float r = capsule->Radius() * MaxAbs(t.LossyScale());
    // Half the straight part between the cap centres. At scale 1, height 2 and radius 0.5 give
    // 0.5; height 0.5 with the same radius would give -0.25, so it is held at 0 and a sphere is
    // left.
    const float half = std::fmax(capsule->Height() * 0.5f * MaxAbs(t.LossyScale()) - r, 0.0f);
    const Vector3 center = t.TransformPoint(c.Center());
    const Vector3 top = center + along * half, bottom = center - along * half;
    Circle(top, u, v, r, kind, out);
    Circle(bottom, u, v, r, kind, out);
    // The caps are drawn as whole circles, so their inner halves show within the body.
    Circle(top, along, u, r, kind, out);
    Circle(bottom, along, u, r, kind, out);
    for (Vector3 side : {u, v, u * -1.0f, v * -1.0f}) out.push_back({top + side * r, bottom + side * r, kind});
  } else if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c)) {
    const auto& vs = mesh->Vertices();
    // The bounds below start from the first vertex, so there must be one.
    if (vs.empty()) return;
    Vector3 lo = vs[0], hi = vs[0];
    for (const Vector3& p : vs) {
      lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
      hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    // The bounds are taken in local space and then transformed, so a mesh shows as its box turned
    // with the object, not as its triangles.
    Box(t, (lo + hi) * 0.5f, hi - lo, kind, out);
  }
}

void Marker(Vector3 p, std::vector<SceneLine>& out) {
  // Half the length of each arm, in world units, whatever the target's scale.
  constexpr float s = 0.4f;
  out.push_back({p - Vector3{s, 0, 0}, p + Vector3{s, 0, 0}, SceneLine::CameraTarget});
  out.push_back({p - Vector3{0, s, 0}, p + Vector3{0, s, 0}, SceneLine::CameraTarget});
  out.push_back({p - Vector3{0, 0, s}, p + Vector3{0, 0, s}, SceneLine::CameraTarget});
}

void Target(const engine::Ref<engine::GameObject>& target, const engine::Transform& from, std::vector<SceneLine>& out) {
  // An unset target adds neither marker nor line.
  if (!target) return;
  const Vector3 p = target->transform().Position();
  Marker(p, out);
  out.push_back({from.Position(), p, SceneLine::CameraTarget});
}

}  // namespace

void CollectSceneLines(engine::Engine& engine, std::vector<SceneLine>& out) {
  for (engine::Component* c : engine.LiveComponents()) {
    if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    if (auto* col = dynamic_cast<engine::Collider*>(c)) {
      Collider(*col, out);
    } else if (auto* portal = dynamic_cast<engine::Portal*>(c)) {
      // The entry plane stands for the portal when it is set, else the portal's own transform
      // does.
      const engine::Transform& plane = portal->entryPlane ? portal->entryPlane->transform() : portal->transform();
      const Vector3 c[4] = {plane.TransformPoint({-0.5f, -0.5f, 0}), plane.TransformPoint({0.5f, -0.5f, 0}),
                            plane.TransformPoint({0.5f, 0.5f, 0}), plane.TransformPoint({-0.5f, 0.5f, 0})};
      for (int i = 0; i < 4; ++i) out.push_back({c[i], c[(i + 1) % 4], SceneLine::PortalPlane});
      // A stub one local unit long towards -z, which tells the two sides of the plane apart.
      out.push_back({plane.TransformPoint({0, 0, 0}), plane.TransformPoint({0, 0, -1}), SceneLine::PortalPlane});
    } else if (auto* vcam = dynamic_cast<engine::VirtualCamera*>(c)) {
      Target(vcam->follow, vcam->transform(), out);
      Target(vcam->lookAt, vcam->transform(), out);
    } else if (auto* follower = dynamic_cast<Rilv::Utils::CameraFollowerXZ*>(c)) {
      Target(follower->_target, follower->transform(), out);
    } else if (auto* script = dynamic_cast<CameraScript*>(c)) {
      Target(script->_targetTransform, script->transform(), out);
      Target(script->_targetLookTransform, script->transform(), out);
    }
  }
}

engine::GameObject* PickObject(engine::Engine& engine, float x, float y) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  const float w = static_cast<float>(engine::InputState::Of(engine).ScreenWidth()),
              h = static_cast<float>(engine::InputState::Of(engine).ScreenHeight());
  // Both are divided by below.
  if (w <= 0 || h <= 0) return nullptr;
  // The field of view is the vertical angle: at 90 degrees f is 1.
  const float f = 1.0f / std::tan(0.5f * cam->fieldOfView * engine::Mathf::kDeg2Rad);
  // The point one unit ahead in camera space, with y counted from the lower edge. At 1600 by 900
  // and 90 degrees, the middle of the right edge (1600, 450) gives about (1.78, 0, 1).
  const Vector3 local{(x / w * 2 - 1) * (w / h) / f, (y / h * 2 - 1) / f, 1};
  const engine::Transform& t = cam->transform();
  const Vector3 dir = (t.Rotation() * local).Normalized();
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(t.Position(), dir, cam->farClipPlane))
    if (hit.collider) return &hit.collider->gameObject();
  engine::GameObject* best = nullptr;
  // Only positions within 24 pixels of the point count.
  float bestDist = 24;
  for (engine::Component* c : engine.LiveComponents()) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(c);
    if (!r || r->IsDestroying() || !r->IsActiveAndEnabled()) continue;
    // This measures to the object's position, not to its drawn surface, so a large mesh is picked
    // near its origin.
    const Vector3 s = cam->WorldToScreenPoint(r->transform().Position());
    // Points behind the camera can still project onto the screen and must not be picked.
    if (s.z <= 0) continue;
    const float d = std::hypot(s.x - x, s.y - y);
    if (d < bestDist) {
      bestDist = d;
      best = &r->gameObject();
    }
  }
  return best;
}

}  // namespace app::dev
