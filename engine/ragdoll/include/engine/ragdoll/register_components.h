// Registers the ragdoll module's components (Animator, Puppet) under the names scene files use.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterRagdollComponents(ComponentRegistry& registry);
}  // namespace engine
