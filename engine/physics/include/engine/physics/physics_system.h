// PhysicsSystem: the engine's physics service. It keeps one Bullet world per loaded scene (objects
// of the keep-across-loads scene live in the active scene's world and move with it), and once per
// fixed step, after every FixedUpdate:
//   1. brings the simulation up to date with the scene (new, changed and moved bodies, colliders,
//      joints, layers; kinematic bodies follow their transforms; joint drives are set),
//   2. steps Bullet once with the engine's step (never with a step of 0),
//   3. writes the dynamic bodies' poses to their transforms (parents before children),
//   4. gathers the touching pairs and diffs them against the previous step's, filling every record.
// Then, in the step's Contacts phase, it calls OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit
// from the gathered list, ordered by the colliders' instance ids: no hook runs inside the step.
// Each frame, before drawing (Interpolation), interpolated bodies show a pose between their last two.
// Reached through Engine::Current().Subsystem<PhysicsSystem>(), or through the Physics facade.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/physics/collision_matrix.h"

namespace engine {

class Collider;
class GameObject;
class ConfigurableJoint;
class Rigidbody;
class Scene;
struct RaycastHit;

class PhysicsSystem : public EngineSubsystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void OnSceneCreated(Scene& scene) override;
  void OnSceneUnloaded(Scene& scene) override;
  // Its phases (engine/core/frame_schedule.h): the step, its contacts' hooks, then interpolation.
  void Schedule(FrameSchedule& s) override {
    s.Add(FramePhase::PhysicsStep, "physics", [this](double dt) { FixedStep(dt); });
    s.Add(FramePhase::Contacts, "contacts", [this](double) { DeliverContacts(); });
    s.Add(FramePhase::Interpolation, "interpolation", [this](double) { Interpolate(); });
  }
  void OnLayerChanged(GameObject& object) override;
  void OnObjectMoved(GameObject& root, Scene& from, Scene& to) override;

  // The running engine's physics (created on first use).
  static PhysicsSystem& Current();

  CollisionMatrix& matrix() { return matrix_; }
  // Applies a matrix change to objects already in the worlds (re-adds them at the next step).
  void MatrixChanged();
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 g);

  // Queries over the worlds of the loaded scenes, against the poses of the last step (objects
  // added or moved since are brought in first).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, LayerMask mask,
               bool hitTriggers);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                     bool hitTriggers);
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, bool hitTriggers,
                  std::vector<RaycastHit>& out);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, bool hitTriggers);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask, bool hitTriggers);

  std::int64_t StepCount() const { return steps_; }

  // --- component side ---
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(ConfigurableJoint& joint);
  void RemoveJoint(ConfigurableJoint& joint);
  // Shape, mass or centre of mass changed: rebuild the body's shape at the next step.
  void BodyShapeChanged(Rigidbody& body);
  // A collider's shape, centre or kind changed: the next step looks at it afresh.
  void ColliderShapeChanged(Collider& collider);
  // Dynamic <-> kinematic, at once (contacts carry on).
  void ApplyKinematic(Rigidbody& body);
  void ApplyMassProperties(Rigidbody& body);
  // Interpolation switched on or off.
  void InterpolationChanged(Rigidbody& body);

 private:
  // The work of its phases: the step with its gathering of contacts; the hooks of the step's
  // contacts; the interpolated bodies' poses for this frame.
  void FixedStep(double dt);
  void DeliverContacts();
  void Interpolate();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  CollisionMatrix matrix_;
  Vector3 gravity_{0, -9.81f, 0};
  std::int64_t steps_ = 0;
};

}  // namespace engine
