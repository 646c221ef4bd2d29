/*
 * Adds five component types to the registry it is given, each under a string literal, so renaming
 * a class does not change the name it is registered with.
 */
#include "engine/render/register_components.h"

#include "engine/render/camera.h"
#include "engine/render/draw_interpolation.h"
#include "light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& r) {
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<Camera>("Camera");
  r.Add<Light>("Light");
  r.Add<ParticleBurst>("ParticleBurst");
  r.Add<DrawInterpolation>("DrawInterpolation");
}

}  // namespace engine
