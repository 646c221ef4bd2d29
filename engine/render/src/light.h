// Light: the scene's one directional light, shining along its object's forward axis, with the
// ambient light that fills the shadows. Without a light the renderer uses a default sun from the
// upper left.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/scene/component_registry.h"

namespace engine {

enum class LightShadows { None, Soft };
template <>
struct EnumNames<LightShadows> {
  static const std::vector<std::pair<std::string, LightShadows>>& Values();
};

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  Color ambientSky{0.75f, 0.78f, 0.85f, 1};     // ambient from above
  Color ambientGround{0.50f, 0.46f, 0.44f, 1};  // ambient from below
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.55f;  // 0: shadows invisible, 1: only ambient in the shadow
  float shadowDistance = 40;     // size of the lit region around the camera that casts shadows

  static void Describe(ComponentType<Light>& t);
};

}  // namespace engine
