// Registers the character's components (Ozk::Vantrel and Ozk::Vantrel::Ragdoll) for scene files.
#pragma once

namespace engine {
class ComponentRegistry;
}

void RegisterOzkVantrelComponents(engine::ComponentRegistry& registry);
