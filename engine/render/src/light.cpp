/*
 * Supplies the LightShadows names and registers the fields of Light under their text names, each
 * paired with a member pointer.
 */
#include "light.h"

namespace engine {

// The list is built on the first call and lives until exit, so the returned reference stays valid.
const std::vector<std::pair<std::string, LightShadows>>& EnumNames<LightShadows>::Values() {
  static const std::vector<std::pair<std::string, LightShadows>> v = {{"None", LightShadows::None},
                                                                      {"Soft", LightShadows::Soft}};
  return v;
}

void Light::Describe(ComponentType<Light>& t) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("ambientSky", &Light::ambientSky);
  t.Field("ambientGround", &Light::ambientGround);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace engine
