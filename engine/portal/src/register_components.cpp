/*
 * Binds the Portal type to its scene name in the registry.
 */
#include "engine/portal/register_components.h"

#include "engine/portal/portal.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPortalComponents(ComponentRegistry& r) { r.Add<Portal>("Portal"); }

}  // namespace engine
