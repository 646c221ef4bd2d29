/*
 * Ties the physics component types to the names they are registered under in the given registry:
 * the body, the colliders, the joint and the settings. A component type added to the physics
 * module needs its own entry here.
 */
#include "engine/physics/register_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/mesh_collider.h"
#include "physics_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<ConfigurableJoint>("ConfigurableJoint");
  registry.Add<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
