/*
 * Fills a Material from JSON, which may be an object of named fields or, as a short form, a bare
 * colour.
 */
#include "engine/render/material.h"

namespace engine {

void FieldCodec<Material>::Read(Material& m, const nlohmann::json& j, LoadContext& ctx) {
  // Starts from the defaults, so fields absent from the JSON keep nothing of an earlier value.
  m = Material{};
  if (!j.is_object()) {
    m.color = codec::ReadColor(j, ctx);
    return;
  }
  const std::string base = ctx.where;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Rebuilt from base for each key, so paths do not pile up: "a/b" and "unlit" give "a/b/unlit".
    ctx.where = base + "/" + it.key();
    if (it.key() == "color") m.color = codec::ReadColor(*it, ctx);
    else if (it.key() == "mainTexture") codec::ReadAssetName(m.mainTexture, *it, ctx);
    else if (it.key() == "mainTextureOffset") FieldCodec<Vector2>::Read(m.mainTextureOffset, *it, ctx);
    else if (it.key() == "mainTextureScale") FieldCodec<Vector2>::Read(m.mainTextureScale, *it, ctx);
    else if (it.key() == "unlit") FieldCodec<bool>::Read(m.unlit, *it, ctx);
    else ctx.Fail("a material has no field \"" + it.key() +
                  "\" (expected color, mainTexture, mainTextureOffset, mainTextureScale, unlit)");
  }
  ctx.where = base;
}

}  // namespace engine
