/*
 * Makes the ragdoll components known to a component registry, under the names "Animator" and
 * "Puppet".
 */
#include "engine/ragdoll/register_components.h"

#include "engine/ragdoll/animator.h"
#include "animator_codec.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRagdollComponents(ComponentRegistry& r) {
  r.Add<Animator>("Animator");
  r.Add<Puppet>("Puppet");
}

}  // namespace engine
