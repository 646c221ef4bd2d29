// The core floor's tests know its one module with components: the tweens.
#include "engine/tween/register_components.h"
#include "tests/support/test_engine.h"

namespace hwtest {

void RegisterTestComponents(engine::ComponentRegistry& registry) { engine::RegisterTweenComponents(registry); }

}  // namespace hwtest
