// The extras' tests know their modules' components and the physics and render ones their scenes build on.
#include "engine/camera/register_components.h"
#include "engine/physics/register_components.h"
#include "engine/portal/register_components.h"
#include "engine/ragdoll/register_components.h"
#include "engine/render/register_components.h"
#include "engine/spline/register_components.h"
#include "tests/support/test_engine.h"

namespace hwtest {

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::RegisterSplineComponents(registry);
  engine::RegisterRagdollComponents(registry);
  engine::RegisterCameraComponents(registry);
  engine::RegisterPortalComponents(registry);
}

}  // namespace hwtest
