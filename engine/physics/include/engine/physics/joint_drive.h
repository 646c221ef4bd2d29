// JointDrive: a spring-damper that turns a joint towards its target rotation, capped by a maximum
// force (torque). Scene files write it as [spring, damper, maximumForce] or as an object with
// those three names.
#pragma once

#include <string>

#include "engine/scene/field_codec.h"

namespace engine {

struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = 3.402823e38f;

  bool Active() const { return maximumForce > 0 && (positionSpring > 0 || positionDamper > 0); }
  bool operator==(const JointDrive&) const = default;
};

// The relative angular speed a drive asks for after one step of dt, about one axis: the implicit
// (backward Euler) step of  I·dω/dt = k·error − d·ω, which stays stable for any stiffness.
// error is the angle still to go (radians), omega the current relative speed, inertia the
// effective moment of inertia about the axis.
inline float DriveTargetSpeed(const JointDrive& d, float error, float omega, float inertia, float dt) {
  const float denom = inertia + dt * d.positionDamper + dt * dt * d.positionSpring;
  if (denom <= 0) return 0;
  return (inertia * omega + dt * d.positionSpring * error) / denom;
}

template <>
struct FieldCodec<JointDrive> : PlainCodec<JointDrive> {
  static std::string TypeName() { return "a joint drive"; }
  static void Read(JointDrive& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array()) {
      float f[3] = {0, 0, 0};
      codec::ReadFloats(j, ctx, f, 3, 3);
      v = {f[0], f[1], f[2]};
      return;
    }
    if (!j.is_object()) ctx.Fail("expected a joint drive [spring, damper, maximumForce], got " + codec::Describe(j));
    JointDrive out;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "positionSpring") out.positionSpring = codec::ReadFloat(*it, ctx);
      else if (it.key() == "positionDamper") out.positionDamper = codec::ReadFloat(*it, ctx);
      else if (it.key() == "maximumForce") out.maximumForce = codec::ReadFloat(*it, ctx);
      else ctx.Fail("unknown joint drive field \"" + it.key() + "\"");
    }
    v = out;
  }
};

}  // namespace engine
