// Rigidbody: makes an object move under physics. Its colliders (on its object and descendants)
// form its shape. Velocities are in world axes. A kinematic body is moved only by its transform
// and pushes dynamic ones; a dynamic body writes its pose to the transform after every step, and
// moving its transform by hand teleports it. Forces added between steps act for the next step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

struct BodyState;

enum class ForceMode {
  Force,           // mass-dependent, for one step: N
  Acceleration,    // mass-independent, for one step
  Impulse,         // mass-dependent, at once: N·s
  VelocityChange,  // mass-independent, at once
};

enum class RigidbodyInterpolation { None, Interpolate };

// Bits as the usual engine numbering has them; combine with |.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

template <>
struct EnumNames<RigidbodyInterpolation> {
  static std::vector<std::pair<std::string, RigidbodyInterpolation>> Values() {
    return {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}};
  }
};

// Constraints read as an integer of bits, one name, or a list of names ["FreezeRotationX", ...].
template <>
struct FieldCodec<RigidbodyConstraints> : PlainCodec<RigidbodyConstraints> {
  static std::string TypeName() { return "rigid body constraints"; }
  static void Read(RigidbodyConstraints& v, const nlohmann::json& j, LoadContext& ctx);
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Values at or below 0 are taken as 1e-7 (a body needs mass to move).
  void SetMass(float mass);

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 w);

  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  void SetUseGravity(bool on);
  // Linear and angular drag: each step v ← v / (1 + dt·drag).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  void SetAngularDrag(float drag);
  RigidbodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  // Centre of mass in the object's local coordinates. Until set, it is the volume-weighted mean of
  // the colliders' centres.
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();

  // World pose of the body as the simulation has it (the transform may show an interpolated one).
  Vector3 Position() const;
  Quaternion Rotation() const;

  // Puts the body (and its object, with everything under it) at a new world pose at once: the
  // simulation and the transform agree straight away, an interpolated body is drawn there with no
  // trail from the old place, and a kinematic body gains no velocity from the jump (Bullet would
  // otherwise read the distance covered as one step's motion). A dynamic body keeps its world-axis
  // velocities with keepVelocity, else stops; a kinematic body's velocity always starts from zero.
  // Contacts at the old place end at the next step. Safe from any hook, also inside the physics step.
  void Teleport(Vector3 position, Quaternion rotation, bool keepVelocity = true);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

  // Below both speeds for about 2 s, a body falls asleep until something wakes it (m/s, rad/s).
  float SleepVelocity() const { return sleepVelocity_; }
  float SleepAngularVelocity() const { return sleepAngularVelocity_; }
  void SetSleepThresholds(float velocity, float angularVelocity);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  BodyState& State() { return *state_; }

  static void Describe(ComponentType<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("interpolation", &Rigidbody::interpolation_);
    t.Field("constraints", &Rigidbody::constraints_);
    t.Field("velocity", &Rigidbody::initialVelocity_);
    t.Field("angularVelocity", &Rigidbody::initialAngularVelocity_);
    t.Field("sleepVelocity", &Rigidbody::sleepVelocity_);
    t.Field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity_);
    t.Method("WakeUp", &Rigidbody::WakeUp);
  }

 private:
  friend class PhysicsSystem;
  static void CarryKinematic(Transform& t);
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 initialVelocity_{};
  Vector3 initialAngularVelocity_{};
  float sleepVelocity_ = 0.8f;         // Bullet's own thresholds
  float sleepAngularVelocity_ = 1.0f;
  bool centerOfMassSet_ = false;
  Vector3 centerOfMass_{};
  std::unique_ptr<BodyState> state_;
};

}  // namespace engine
