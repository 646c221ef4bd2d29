// Registers the portal travellers and the camera warning of Ozk.Vantrel.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterOzkVantrelPortalComponents(engine::ComponentRegistry& registry);
