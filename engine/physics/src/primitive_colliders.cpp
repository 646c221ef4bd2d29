// Shapes of the box, sphere and capsule colliders.
#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "physics_state.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {
float MaxOf(float a, float b) { return std::max(a, b); }
constexpr float kPi = 3.14159265358979f;
// Floor for half extents and radii, so that a size or scale of zero still gives Bullet a shape
// with some thickness.
constexpr float kMinSize = 1e-4f;
}  // namespace

void BoxCollider::SetSize(Vector3 s) {
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale, bool) const {
  // Bullet takes half extents: size (2, 4, 0) at scale 1 becomes (1, 2, 0.0001), the flat axis
  // raised to kMinSize.
  Vector3 h = Vector3::Scale(size_, scale) * 0.5f;
  return std::make_unique<btBoxShape>(
      btVector3(std::max(std::fabs(h.x), kMinSize), std::max(std::fabs(h.y), kMinSize), std::max(std::fabs(h.z), kMinSize)));
}

float BoxCollider::Volume(Vector3 scale) const {
  Vector3 s = Vector3::Scale(size_, scale);
  // No floor here, unlike in MakeShape: a box with one zero side has a volume of exactly 0.
  return std::fabs(s.x * s.y * s.z);
}

void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale, bool) const {
  // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives
  // 1.5.
  float s = MaxOf(scale.x, MaxOf(scale.y, scale.z));
  return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * s, kMinSize));
}

float SphereCollider::Volume(Vector3 scale) const {
  float r = std::fabs(radius_) * MaxOf(scale.x, MaxOf(scale.y, scale.z));
  return 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so that 5 on a capsule already at 2 changes nothing and reports
  // no new shape.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

namespace {
// Radius and cylinder length of a capsule after scaling: the radius follows the larger of the two
// cross axes, the length the capsule's own axis.
void CapsuleSize(int dir, float radius, float height, Vector3 scale, float& r, float& cyl) {
  int d = std::clamp(dir, 0, 2);
  float along = scale[d];
  float across = MaxOf(scale[(d + 1) % 3], scale[(d + 2) % 3]);
  r = std::max(std::fabs(radius) * across, kMinSize);
  // The height counts both caps: height 2 and radius 0.5 at scale 1 leave a cylinder of 1. A
  // height under twice the radius gives 0, which is a plain sphere.
  cyl = std::max(std::fabs(height) * along - 2 * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale, bool) const {
  float r = 0, cyl = 0;
  CapsuleSize(direction_, radius_, height_, scale, r, cyl);
  switch (std::clamp(direction_, 0, 2)) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cyl);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cyl);
    // Bullet's capsule without a suffix stands along y, which is axis 1.
    default: return std::make_unique<btCapsuleShape>(r, cyl);
  }
}

float CapsuleCollider::Volume(Vector3 scale) const {
  float r = 0, cyl = 0;
  CapsuleSize(direction_, radius_, height_, scale, r, cyl);
  return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace engine
