/*
 * Publishes a value into the current frame's record, or drops it when no engine exists.
 */
#include "engine/core/frame_record.h"

#include "engine/core/engine.h"

namespace engine::Trace {

void Set(const std::string& key, nlohmann::json value) {
  if (Engine* e = Engine::TryCurrent()) e->frameRecord().extras[key] = std::move(value);
}

}  // namespace engine::Trace
