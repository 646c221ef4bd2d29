#include "engine/sdk/publisher_sdk.h"

#include "engine/core/component.h"  // before engine.h, whose templates need it
#include "engine/core/engine.h"
#include "engine/core/engine_subsystem.h"
#include "engine/core/frame_record.h"

namespace engine {

namespace {
// The SDK's state lives with the running engine, so that each engine (each test) starts afresh.
class PublisherSdkState : public EngineSubsystem {
 public:
  int setups = 0;
};
}  // namespace

void PublisherSdk::Setup() {
  int& setups = Engine::Current().Subsystem<PublisherSdkState>().setups;
  ++setups;
  // The trace says it happened; the log stays quiet, as a normal start has nothing to report.
  Trace::Set("sdkSetup", setups);
}

int PublisherSdk::SetupCount() {
  Engine* e = Engine::TryCurrent();
  if (!e) return 0;
  auto* state = e->FindSubsystem<PublisherSdkState>();
  return state ? state->setups : 0;
}

}  // namespace engine
