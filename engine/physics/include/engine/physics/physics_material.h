// How two colliders' surface values combine into the one a contact uses: the friction and the
// bounciness of each side meet by the rule of higher rank (Average < Minimum < Multiply < Maximum),
// as level designers know it from other engines. Multiply is the default: it is what Bullet does on
// its own, so a world of default colliders needs no per-contact work.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// The value two sides' values a and b give under their rules ra and rb.
float CombineMaterial(float a, MaterialCombine ra, float b, MaterialCombine rb);

template <>
struct EnumNames<MaterialCombine> {
  static std::vector<std::pair<std::string, MaterialCombine>> Values() {
    return {{"Average", MaterialCombine::Average},
            {"Minimum", MaterialCombine::Minimum},
            {"Multiply", MaterialCombine::Multiply},
            {"Maximum", MaterialCombine::Maximum}};
  }
};

}  // namespace engine
