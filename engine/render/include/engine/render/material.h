// Material: how a renderer's surface looks — a colour, an optional main texture (a path under the
// assets folder, or a built-in pattern such as "builtin:stripes") with an offset and a scale of
// its coordinates, and whether it is lit. A value
// type: a renderer holds a list of them, one per sub-mesh (extra ones draw the last sub-mesh
// again, over it). In scene files a material is a colour ("#ff8800", [r, g, b]) or an object
// {"color": ..., "mainTexture": "textures/a.png", "mainTextureOffset": [u, v],
//  "mainTextureScale": [u, v], "unlit": false}.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"

namespace engine {

struct Material {
  Color color = Color::White();
  std::string mainTexture;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  bool unlit = false;

  bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> : PlainCodec<Material> {
  static std::string TypeName() { return "a material"; }
  static void Read(Material& m, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
