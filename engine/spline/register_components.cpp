/*
 * Gives the registry the spline, ragdoll, portal and camera component types, pairing each C++ type
 * with the string by which scene files name it.
 */
#include "engine/spline/register_components.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/portal/portal.h"
#include "engine/ragdoll/animator.h"
#include "engine/ragdoll/animator_codec.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/slide_mesh_component.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_point_codec.h"
#include "engine/spline/spline_positioner.h"

namespace engine {

void RegisterExtrasComponents(ComponentRegistry& registry) {
  // These strings are part of the scene format: renaming one without updating the scenes that use
  // it leaves them naming an unregistered component.
  registry.Add<Spline>("Spline");
  registry.Add<SplinePositioner>("SplinePositioner");
  registry.Add<SlideMesh>("SlideMesh");
  registry.Add<Animator>("Animator");
  registry.Add<Puppet>("Puppet");
  registry.Add<Portal>("Portal");
  registry.Add<VirtualCamera>("VirtualCamera");
  registry.Add<CameraBrain>("CameraBrain");
}

}  // namespace engine
