/*
 * Holds a rigid body's settings and drives the Bullet body behind them, which exists from
 * construction on, in a physics system or not. Enabling hands it to the current PhysicsSystem;
 * disabling or destroying takes it out. The setters for mass, gravity and constraints store the
 * value and, when there is a system, have it reapply the mass properties, while a new centre of
 * mass only marks the shape dirty. Poses are read from Bullet while the body is in a world and
 * from the Transform otherwise. The end of the file reads constraints from JSON.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "bullet_memory.h"
#include "physics_state.h"
#include "engine/physics/physics_system.h"
#include "physics_world.h"

namespace engine {

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
  static_cast<void>(BulletMemoryRecycled());  // links in Bullet's allocator, installed before main
  state_->owner = this;
  // Placeholder mass, inertia and empty shape, so that the setters have a body to work on at once.
  // There is no motion state: poses are set on the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &state_->empty, btVector3(0.1f, 0.1f, 0.1f));
  // Bullet's own damping stays off; SetDrag and SetAngularDrag keep their values in the state
  // instead.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_friction = 0.6f;
  state_->body = MakeBody(info);
  // Leads from a Bullet object back to this component. The handle is part of the state, so it
  // lives as long as the body does.
  state_->body->setUserPointer(&state_->handle);
  state_->handle.kind = PhysicsHandle::Kind::Body;
  state_->handle.body = this;
  state_->handle.state = state_.get();
  state_->shape = &state_->empty;
}

Rigidbody::~Rigidbody() {
  // Must happen here, while state_ still exists: members are destroyed only after this body has
  // run.
  if (state_->system) state_->system->RemoveBody(*this);
}

void Rigidbody::Awake() {
  // Scene-file values reach Bullet here; later changes go through the setters.
  mass_ = std::max(mass_, 1e-7f);
  state_->autoCom = !centerOfMassSet_;
  SetSleepThresholds(sleepVelocity_, sleepAngularVelocity_);
  if (!isKinematic_) {
    state_->body->setLinearVelocity(ToBt(initialVelocity_));
    state_->body->setAngularVelocity(ToBt(initialAngularVelocity_));
  }
  if (isKinematic_) SetKinematicFlags(*state_->body, true);
}

void Rigidbody::OnEnable() { PhysicsSystem::Current().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (state_->system) state_->system->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of 0 for a static body, so zero and negative masses become a tiny positive
  // one.
  mass_ = std::max(mass, 1e-7f);
  if (state_->system) state_->system->ApplyMassProperties(*this);
}

Vector3 Rigidbody::Velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic_) return;  // a kinematic body's velocity follows its transform
  // The factor drops the part along locked axes: (1, 2, 3) with a factor of (1, 0, 1) becomes (1,
  // 0, 3).
  state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
  // Setting zero does not wake a sleeping body.
  if (v != Vector3{}) state_->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic_) return;
  state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
  if (w != Vector3{}) state_->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  state_->quiet = false;
  if (state_->system) {
    state_->system->ApplyKinematic(*this);
  } else {
    SetKinematicFlags(*state_->body, kinematic);
    state_->shapeDirty = true;
  }
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (state_->system) state_->system->ApplyMassProperties(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  state_->drag = drag_;
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  state_->angularDrag = angularDrag_;
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
  if (mode == interpolation_) return;
  interpolation_ = mode;
  // The next write-back then sets the previous and the current pose alike, so that no frame blends
  // from a stale one.
  state_->havePoses = false;
  if (state_->system) state_->system->InterpolationChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (state_->system) state_->system->ApplyMassProperties(*this);
}

Vector3 Rigidbody::CenterOfMass() const { return state_->com; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
  centerOfMassSet_ = true;
  centerOfMass_ = local;
  state_->autoCom = false;
  // comOffset is not touched here, so Position() goes on using the offset that matches Bullet's
  // present pose.
  state_->com = local;
  state_->shapeDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  state_->autoCom = true;
  state_->shapeDirty = true;
}

Vector3 Rigidbody::Position() const {
  if (!state_->world) return transform().Position();
  // Bullet's pose sits at the centre of mass, so the offset is undone: a body at (0, 5, 0),
  // unrotated, with an offset of (0, 1, 0) gives (0, 4, 0). For an interpolated body this is the
  // simulated place, not the blended one its Transform may show.
  return FromBt((state_->body->getWorldTransform() * state_->comOffset.inverse()).getOrigin());
}

Quaternion Rigidbody::Rotation() const {
  if (!state_->world) return transform().Rotation();
  return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::Teleport(Vector3 position, Quaternion rotation, bool keepVelocity) {
  rotation = rotation.Normalized();
  // Comes first because CarryKinematic below reads the children's world poses, which follow from
  // this one.
  transform().SetPositionAndRotation(position, rotation);
  BodyState& st = *state_;
  btRigidBody& b = *st.body;
  // Both of Bullet's poses: a kinematic body's velocity is derived from the one to the other.
  const btTransform pose = ToBt(position, rotation) * st.comOffset;
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  if (isKinematic_ || !keepVelocity) {
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }
  // Copied after the velocities are settled, so that Bullet's interpolation values agree with them
  // whether they were kept or cleared.
  b.setInterpolationLinearVelocity(b.getLinearVelocity());
  b.setInterpolationAngularVelocity(b.getAngularVelocity());
  if (!isKinematic_) b.activate(true);
  // No interpolation between the old place and the new one: the next step starts the poses afresh.
  st.havePoses = false;
  // Refreshes the broadphase box at once, so that queries made before the next step find the body
  // in its new place.
  if (st.world) st.world->world().updateSingleAabb(&b);
  // Kinematic bodies on objects below this one were carried along: they jumped as well.
  for (Transform* child : transform().Children()) CarryKinematic(*child);
}

// Walks the whole subtree. Dynamic bodies are passed over, but the objects below them are still
// visited.
void Rigidbody::CarryKinematic(Transform& t) {
  for (auto& comp : t.gameObject().Components()) {
    auto* rb = dynamic_cast<Rigidbody*>(comp.get());
    if (!rb || !rb->isKinematic_) continue;
    btRigidBody& b = *rb->state_->body;
    const btTransform pose = ToBt(t.Position(), t.Rotation()) * rb->state_->comOffset;
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }
  for (Transform* child : t.Children()) CarryKinematic(*child);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  auto& b = *state_->body;
  btVector3 f = ToBt(force);
  // Forces add up until the step uses them, while impulses change the velocity at once. The two
  // mass-independent modes multiply by the mass that Bullet divides out again: acceleration 10 at
  // mass 2 is a force of 20.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass_); break;
  }
  if (force != Vector3{}) b.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_) return;
  auto& b = *state_->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Mass-independent: scale by the inertia about the torque's axis.
      btVector3 inv = b.getInvInertiaTensorWorld() * t;
      btScalar len2 = t.length2();
      // The factor is the inertia about the torque's axis. With inertia 2 on all axes and torque
      // (0, 3, 0), inv is (0, 1.5, 0) and k is 9 / 4.5 = 2, so the torque of 6 gives an
      // acceleration of 3. A zero torque, or an axis without response, gives 0 rather than a
      // division by zero.
      btScalar k = len2 > 0 && inv.dot(t) > 0 ? len2 / inv.dot(t) : 0;
      if (mode == ForceMode::Acceleration) b.applyTorque(t * k);
      else b.applyTorqueImpulse(t * k);
      break;
    }
  }
  if (torque != Vector3{}) b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  auto& b = *state_->body;
  // Bullet expects the lever arm from the centre of mass, not from the object's origin.
  btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b.applyForce(f, rel);
  else b.applyImpulse(f, rel);
  if (force != Vector3{}) b.activate(true);
}

void Rigidbody::SetSleepThresholds(float velocity, float angularVelocity) {
  sleepVelocity_ = std::max(velocity, 0.0f);
  sleepAngularVelocity_ = std::max(angularVelocity, 0.0f);
  state_->body->setSleepingThresholds(sleepVelocity_, sleepAngularVelocity_);
}

bool Rigidbody::IsSleeping() const {
  int s = state_->body->getActivationState();
  // A body that merely wants to sleep still counts as awake.
  return s == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() { state_->body->activate(true); }

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  // Cleared first, so that the body does not resume its old motion when it wakes.
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

void FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& v, const nlohmann::json& j, LoadContext& ctx) {
  static const std::pair<const char*, RigidbodyConstraints> kNames[] = {
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll},
  };
  auto one = [&](const nlohmann::json& e) -> RigidbodyConstraints {
    if (e.is_string())
      for (auto& [name, value] : kNames)
        if (e.get<std::string>() == name) return value;
    // Fail must not return: the lambda has no value to give after it.
    ctx.Fail("expected rigid body constraints (a bit mask, a name such as \"FreezeRotationX\", or a list of names), got " +
             codec::Describe(e));
  };
  if (j.is_number_integer()) {
    std::int64_t bits = j.get<std::int64_t>();
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, so 6 passes, while 1 and 128 are refused.
    if (bits < 0 || (bits & ~std::int64_t{126}) != 0) ctx.Fail("rigid body constraint bits must lie within 126");
    v = static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(bits));
    return;
  }
  if (j.is_array()) {
    RigidbodyConstraints out = RigidbodyConstraints::None;
    // An empty list gives None. Entries must be names; a number inside a list fails.
    for (const auto& e : j) out = out | one(e);
    v = out;
    return;
  }
  v = one(j);
}

}  // namespace engine
