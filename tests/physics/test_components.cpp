// The physics tests know the physics module's components only.
#include "engine/physics/register_components.h"
#include "tests/support/test_engine.h"

namespace hwtest {

void RegisterTestComponents(engine::ComponentRegistry& registry) { engine::RegisterPhysicsComponents(registry); }

}  // namespace hwtest
