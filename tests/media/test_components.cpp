// The media tests know the render, interface and audio modules' components.
#include "engine/audio/register_components.h"
#include "engine/render/register_components.h"
#include "engine/ui/register_components.h"
#include "tests/support/test_engine.h"

namespace hwtest {

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  engine::RegisterRenderComponents(registry);
  engine::RegisterInterfaceComponents(registry);
  engine::RegisterAudioComponents(registry);
}

}  // namespace hwtest
