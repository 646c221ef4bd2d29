/*
 * Fills the given registry by passing it to one registration function per module; a new module
 * needs its own call here for its component types to be registered through this function.
 */
#include "game/component_catalogue.h"

#include "engine/physics/register_components.h"
#include "engine/render/register_components.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/register_components.h"
#include "engine/tween/register_components.h"
#include "game/register_components.h"
#include "ozk_utils/register_components.h"
#include "ozk_vantrel/register_components.h"
#include "ozk_vantrel/register_portal_components.h"
#include "rilv_utils/register_components.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  // The engine's own components first, then the game's, in layer order.
  engine::RegisterTweenComponents(registry);
  // Found without a qualifier at global scope or, through the type of its argument, in namespace
  // engine.
  RegisterPhysicsComponents(registry);
  engine::RegisterMediaComponents(registry);
  engine::RegisterExtrasComponents(registry);
  RegisterRilvUtilsComponents(registry);
  RegisterOzkUtilsComponents(registry);
  RegisterOzkVantrelComponents(registry);
  RegisterOzkVantrelPortalComponents(registry);
  RegisterGameComponents(registry);
}
