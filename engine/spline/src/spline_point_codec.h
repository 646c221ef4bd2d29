// How a spline's control points are written in scene files: a point is either its position,
// [x, y, z] (up is then world up), or {"position": [x, y, z], "up": [x, y, z]}.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/field_codec.h"
#include "engine/spline/spline_curve.h"

namespace engine {

template <>
struct FieldCodec<SplinePoint> : PlainCodec<SplinePoint> {
  static std::string TypeName() { return "a spline point"; }
  static void Read(SplinePoint& v, const nlohmann::json& j, LoadContext& ctx) {
    v = SplinePoint{};
    if (j.is_array()) {
      codec::ReadFloats(j, ctx, &v.position.x, 3, 3);
      return;
    }
    if (!j.is_object()) ctx.Fail("expected [x, y, z] or {\"position\", \"up\"}, got " + codec::Describe(j));
    const std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.where = base + "/" + it.key();
      if (it.key() == "position") codec::ReadFloats(*it, ctx, &v.position.x, 3, 3);
      else if (it.key() == "up") codec::ReadFloats(*it, ctx, &v.up.x, 3, 3);
      else ctx.Fail("unknown key \"" + it.key() + "\" (a spline point has \"position\" and \"up\")");
    }
    ctx.where = base;
    if (!j.contains("position")) ctx.Fail("a spline point needs \"position\"");
  }
};

}  // namespace engine
