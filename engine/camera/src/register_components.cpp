/*
 * Binds both camera types to the names scene files spell, so changing a string breaks existing
 * scenes.
 */
#include "engine/camera/register_components.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterCameraComponents(ComponentRegistry& r) {
  r.Add<VirtualCamera>("VirtualCamera");
  r.Add<CameraBrain>("CameraBrain");
}

}  // namespace engine
