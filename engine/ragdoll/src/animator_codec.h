// How an animator's states are written in a scene or template file:
//
//   "states": [
//     {"name": "Spin", "when": {"Spin": true}, "loop": true,
//      "keys": [{"duration": 0.2, "pose": {"Hips/Spine": {"euler": [40, 0, 0]}}},
//               {"duration": 0.2, "pose": {"Hips/Spine": {"euler": [60, 0, 0]}}}]},
//     {"name": "Idle", "pose": {"Hips/LeftLeg": {"euler": [5, 0, 0]}}}
//   ]
//
// "pose" is shorthand for a single key. Rotations are read like every rotation field.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/ragdoll/animator_state.h"
#include "engine/scene/field_codec.h"

namespace engine {

namespace animator_codec {
void ReadPose(std::vector<AnimatorBoneRotation>& pose, const nlohmann::json& j, LoadContext& ctx);
}  // namespace animator_codec

template <>
struct FieldCodec<AnimatorKeyframe> : PlainCodec<AnimatorKeyframe> {
  static std::string TypeName() { return "an animator keyframe"; }
  static void Read(AnimatorKeyframe& v, const nlohmann::json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<AnimatorState> : PlainCodec<AnimatorState> {
  static std::string TypeName() { return "an animator state"; }
  static void Read(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
