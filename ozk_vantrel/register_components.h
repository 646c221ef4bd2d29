// Registers the components of the character's folder (ozk_vantrel/ and ozk_vantrel/ragdoll/).
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterOzkVantrelComponents(engine::ComponentRegistry& registry);
