/*
 * Takes the character through a portal in one call. Velocity in root axes and the body's mapped
 * rotation are worked out before anything moves; then root, body and puppet are placed in that
 * order. BeforeTel raises its event once, until an executed Teleport rearms _wentIn.
 */
#include "ozk_vantrel/portal_ragdoll_transit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "rilv_utils/time_manager.h"

namespace Ozk::Vantrel {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

void PortalRagdollTransit::Awake() { rb.Reset(gameObject().GetComponent<engine::Rigidbody>()); }

Vector3 PortalRagdollTransit::Position() const { return transform().Position(); }

void PortalRagdollTransit::ToRelativeCoord(Vector3 input, float& mag, Vector3& coord) const {
  mag = input.Magnitude();
  const Vector3 n = input.Normalized();
  const engine::Transform& t = transform();
  coord = {Vector3::Dot(n, t.Right()), Vector3::Dot(n, t.Up()), Vector3::Dot(n, t.Forward())};
}

void PortalRagdollTransit::BeforeTel(GameObject* entry) {
  if (!_wentIn) return;
  _wentIn = false;
  BeforeTeleport.Invoke(entry);
}

void PortalRagdollTransit::Teleport(Vector3 position, Quaternion rotation, GameObject& entry, GameObject& exit) {
  if (!canTeleport) return;
  canTeleport = false;

  const engine::PuppetMode mode = _puppet->Mode();
  _puppet->SetMode(engine::PuppetMode::Kinematic);

  float speed = 0;
  Vector3 c;
  // Moving at 6 along the root's forward gives speed 6 and c {0, 0, 1}, which becomes 6 along the
  // new forward.
  ToRelativeCoord(rb->Velocity(), speed, c);

  engine::Transform& body = _bodyT->transform();
  // Read from the right: the body's rotation relative to the entry plane, carried over to the exit
  // plane, then half a turn about the exit's up.
  const Quaternion bodyRotation = Quaternion::AngleAxis(180, exit.transform().Up()) * exit.transform().Rotation() *
                                  entry.transform().Rotation().Inverse() * body.Rotation();

  engine::Transform& root = transform();
  rb->Teleport(position, rotation, true);

  // Needs the axes of the mapped rotation, so it comes before the root is stood upright below.
  const Vector3 u = (root.Right() * c.x + root.Up() * c.y + root.Forward() * c.z).Normalized();
  rb->SetVelocity(u * speed);

  // Upright, facing horizontally away from the exit plane's origin. Straight above or below it
  // there is no such direction: the root keeps the heading the mapping gave it, stood upright.
  const Vector3 away = root.Position() - exit.transform().Position();
  Vector3 d = Vector3{away.x, 0, away.z}.Normalized();
  if (d == Vector3{}) d = Vector3{root.Forward().x, 0, root.Forward().z}.Normalized();
  rb->Teleport(root.Position(), d == Vector3{} ? Quaternion::Identity() : Quaternion::LookRotation(d, Vector3::Up()), true);

  engine::Transform* parent = body.Parent();
  body.SetParent(nullptr, true);
  body.SetRotation(bodyRotation);
  // World pose is kept, so the mapped rotation survives; a body without a parent ends up under the
  // root.
  body.SetParent(parent ? parent : &root, true);

  _wentIn = true;

  _puppet->Teleport(root.Position(), root.Rotation(), true);
  // Restored only once the puppet has been moved to the root's final pose.
  _puppet->SetMode(mode);

  AfterTeleport.Invoke(&exit);

  engine::Ref<PortalRagdollTransit> self(this);
  Rilv::Utils::TimeManager::Instance().DoWithDelay(kLockout, [self] {
    if (PortalRagdollTransit* t = self.Get()) t->canTeleport = true;
  });
}

}  // namespace Ozk::Vantrel
