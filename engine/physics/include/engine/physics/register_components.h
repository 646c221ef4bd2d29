// Registers the physics components (Rigidbody, the colliders, ConfigurableJoint, PhysicsSettings).
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace engine
