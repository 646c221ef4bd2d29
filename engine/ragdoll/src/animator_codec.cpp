/*
 * Turns the JSON of animator states into AnimatorState and AnimatorKeyframe values. The state
 * reader hands a "keys" list to the vector codec and a lone "pose" to ReadPose, which the keyframe
 * reader uses too. Each reader checks that it has an object and resets its output before it walks
 * the keys, and it reads each value inside At, so that ctx.where names the entry being read.
 */
#include "animator_codec.h"

namespace engine {

namespace {

// Runs f with ctx.where pointing at key, restoring it afterwards.
template <class F>
void At(LoadContext& ctx, const std::string& key, F&& f) {
  const std::string base = ctx.where;
  // Calls nest, so the path grows with depth: a bone "Hips" in a state's pose is read with
  // "/pose/Hips" added.
  ctx.where = base + "/" + key;
  f();
  ctx.where = base;
}

void RequireObject(const nlohmann::json& j, LoadContext& ctx, const char* what) {
  if (!j.is_object()) ctx.Fail(std::string("expected ") + what + ", got " + codec::Describe(j));
}

}  // namespace

void animator_codec::ReadPose(std::vector<AnimatorBoneRotation>& pose, const nlohmann::json& j, LoadContext& ctx) {
  RequireObject(j, ctx, "an object of bone paths to rotations");
  pose.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    At(ctx, it.key(), [&] {
      if (it.key().empty()) ctx.Fail("a bone path is empty");
      pose.push_back({it.key(), codec::ReadRotation(*it, ctx)});
    });
  }
}

void FieldCodec<AnimatorKeyframe>::Read(AnimatorKeyframe& v, const nlohmann::json& j, LoadContext& ctx) {
  RequireObject(j, ctx, "a keyframe {\"duration\", \"pose\"}");
  v = AnimatorKeyframe{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    At(ctx, it.key(), [&] {
      if (it.key() == "duration") {
        v.duration = codec::ReadFloat(*it, ctx);
        // Written as a negated test so that NaN is rejected along with 0 and negative numbers.
        if (!(v.duration > 0)) ctx.Fail("a keyframe's duration must be above 0");
      } else if (it.key() == "pose") {
        animator_codec::ReadPose(v.pose, *it, ctx);
      } else {
        ctx.Fail("unknown key \"" + it.key() + "\" (a keyframe has \"duration\" and \"pose\")");
      }
    });
  }
}

void FieldCodec<AnimatorState>::Read(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx) {
  RequireObject(j, ctx, "an animator state {\"name\", \"when\", \"pose\" or \"keys\", \"loop\"}");
  v = AnimatorState{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    At(ctx, it.key(), [&] {
      const std::string& key = it.key();
      if (key == "name") {
        FieldCodec<std::string>::Read(v.name, *it, ctx);
      } else if (key == "when") {
        RequireObject(*it, ctx, "an object of parameter names to booleans");
        // nlohmann::json sorts object keys by default, so the conditions land in v.when by name,
        // not in file order.
        for (auto c = it->begin(); c != it->end(); ++c) {
          At(ctx, c.key(), [&] {
            AnimatorCondition cond{c.key(), true};
            FieldCodec<bool>::Read(cond.value, *c, ctx);
            v.when.push_back(cond);
          });
        }
      } else if (key == "loop") {
        FieldCodec<bool>::Read(v.loop, *it, ctx);
      } else if (key == "pose") {
        AnimatorKeyframe k;
        animator_codec::ReadPose(k.pose, *it, ctx);
        // Only a pose was given, so the key keeps AnimatorKeyframe's default duration.
        v.keys.push_back(std::move(k));
      } else if (key == "keys") {
        FieldCodec<std::vector<AnimatorKeyframe>>::Read(v.keys, *it, ctx);
      } else {
        ctx.Fail("unknown key \"" + key + "\" (a state has \"name\", \"when\", \"pose\", \"keys\", \"loop\")");
      }
    });
  }
  // Tested on the whole object after the loop, since the two keys are read independently.
  if (j.contains("pose") && j.contains("keys")) ctx.Fail("a state has either \"pose\" or \"keys\", not both");
  if (v.name.empty()) ctx.Fail("a state needs a \"name\"");
}

}  // namespace engine
