// The game's and the app's tests know every component type the game can put in a scene file.
#include "app/lib/component_catalogue.h"
#include "tests/support/test_engine.h"

namespace hwtest {

void RegisterTestComponents(engine::ComponentRegistry& registry) { RegisterAllComponents(registry); }

}  // namespace hwtest
