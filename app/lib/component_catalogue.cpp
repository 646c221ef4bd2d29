/*
 * Fills one registry with the component types of the engine modules, the shared libraries and the
 * game. CheckScenes passes the registry of its engine, while RunGame passes a separate one to
 * check --watch specs before any engine exists, so both see the same set of types.
 */
#include "app/lib/component_catalogue.h"

#include "engine/audio/register_components.h"
#include "engine/camera/register_components.h"
#include "engine/physics/register_components.h"
#include "engine/portal/register_components.h"
#include "engine/ragdoll/register_components.h"
#include "engine/render/register_components.h"
#include "engine/scene/component_registry.h"
#include "engine/spline/register_components.h"
#include "engine/tween/register_components.h"
#include "engine/ui/register_components.h"
#include "game/register_components.h"
#include "ozk_utils/register_components.h"
#include "ozk_vantrel/register_components.h"
#include "ozk_vantrel/register_portal_components.h"
#include "rilv_utils/register_components.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  // Each engine module's own components first, then the game's, in layer order.
  engine::RegisterTweenComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::RegisterInterfaceComponents(registry);
  engine::RegisterAudioComponents(registry);
  engine::RegisterSplineComponents(registry);
  engine::RegisterRagdollComponents(registry);
  engine::RegisterPortalComponents(registry);
  engine::RegisterCameraComponents(registry);
  // These functions sit in the global namespace, unlike the engine's. A new module needs its
  // header included above and its call added here, or its types stay out of the registry.
  RegisterRilvUtilsComponents(registry);
  RegisterOzkUtilsComponents(registry);
  RegisterOzkVantrelComponents(registry);
  RegisterOzkVantrelPortalComponents(registry);
  RegisterGameComponents(registry);
}
