// Registers the interface module's components (Canvas, Image, Text, Button, ShowHide, ImageFade)
// under the names scene files use.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterInterfaceComponents(ComponentRegistry& registry);
}  // namespace engine
