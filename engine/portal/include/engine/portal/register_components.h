// Registers the portal module's components (Portal) under the names scene files use.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterPortalComponents(ComponentRegistry& registry);
}  // namespace engine
