// Registers the camera module's components (VirtualCamera, CameraBrain) under the names scene
// files use.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterCameraComponents(ComponentRegistry& registry);
}  // namespace engine
