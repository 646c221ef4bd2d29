/*
 * Pairs four component classes with type names that omit the namespace. The strings are
 * independent of the C++ names, so renaming a class need not change its string.
 */
#include "ozk_vantrel/register_components.h"

#include "engine/scene/component_registry.h"
#include "ozk_vantrel/heel_part.h"
#include "ozk_vantrel/pm_flipper.h"
#include "ozk_vantrel/ragdoll/flipper.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"

void RegisterOzkVantrelComponents(engine::ComponentRegistry& registry) {
  registry.Add<Ozk::Vantrel::PMFlipper>("PMFlipper");
  registry.Add<Ozk::Vantrel::HeelPart>("HeelPart");
  registry.Add<Ozk::Vantrel::Ragdoll::StickyShoes>("StickyShoes");
  registry.Add<Ozk::Vantrel::Ragdoll::Flipper>("Flipper");
}
