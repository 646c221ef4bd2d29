// PuppetMode, PuppetState and PuppetMuscle: the vocabulary of the active ragdoll. A muscle pairs
// one limb of the ragdoll (a scene object with a Rigidbody, its colliders, and except for the
// root limb a ConfigurableJoint to its parent limb) with the bone of the animated skeleton that
// the limb follows.
//
// Scene form of a muscle: {"body": "Ragdoll/Pelvis", "target": "Skeleton/Hips", "strength": 1}.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Kinematic: each limb is moved to its bone every physics step (the drawn pose is the animated
// one, and the limbs still push what they touch). Active: the limbs are simulated, each joint
// driven towards its bones' relative rotation and the root limb pulled to its bone.
enum class PuppetMode { Active, Kinematic };
// Dead: drives and pull off, every limb simulated and limp under gravity, joint limits kept,
// whatever the mode. Alive: the mode decides.
enum class PuppetState { Alive, Dead };

template <>
struct EnumNames<PuppetMode> {
  static std::vector<std::pair<std::string, PuppetMode>> Values() {
    return {{"Active", PuppetMode::Active}, {"Kinematic", PuppetMode::Kinematic}};
  }
};
template <>
struct EnumNames<PuppetState> {
  static std::vector<std::pair<std::string, PuppetState>> Values() {
    return {{"Alive", PuppetState::Alive}, {"Dead", PuppetState::Dead}};
  }
};

struct PuppetMuscle {
  Ref<GameObject> body;    // the limb
  Ref<GameObject> target;  // the bone it follows
  float strength = 1.0f;   // scales this joint's drive
};

template <>
struct FieldCodec<PuppetMuscle> {
  static constexpr bool kStaticArgument = false;
  static std::string TypeName() { return "a puppet muscle"; }
  static void Read(PuppetMuscle& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a muscle {\"body\", \"target\", \"strength\"}, got " + codec::Describe(j));
    const std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.where = base + "/" + it.key();
      if (it.key() == "body") FieldCodec<Ref<GameObject>>::Read(v.body, *it, ctx);
      else if (it.key() == "target") FieldCodec<Ref<GameObject>>::Read(v.target, *it, ctx);
      else if (it.key() == "strength") v.strength = codec::ReadFloat(*it, ctx);
      else ctx.Fail("unknown key \"" + it.key() + "\" (a muscle has \"body\", \"target\", \"strength\")");
    }
    ctx.where = base;
    if (!j.contains("body") || !j.contains("target")) ctx.Fail("a muscle needs \"body\" and \"target\"");
  }
  static void Copy(PuppetMuscle& dst, const PuppetMuscle& src, const CloneMap& map) {
    FieldCodec<Ref<GameObject>>::Copy(dst.body, src.body, map);
    FieldCodec<Ref<GameObject>>::Copy(dst.target, src.target, map);
    dst.strength = src.strength;
  }
  static void Attach(PuppetMuscle&, Component&, const std::string&) {}
};

}  // namespace engine
