// The engine's settings as a part of the engine: made on first use from its options, reached by
// components through Settings::.
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/engine_part.h"
#include "engine/settings/settings_store.h"

namespace engine {

namespace {

// Runs in no phase: every set writes its file at once.
class SettingsPart final : public EnginePart {
 public:
  explicit SettingsPart(const EngineOptions& o)
      : store(!o.dataDir.empty() && o.persistentSettings ? SettingsStore(o.dataDir) : SettingsStore()) {}
  SettingsStore store;
};

}  // namespace

SettingsStore& SettingsStore::Of(Engine& engine) {
  EnginePart* part = engine.part(EnginePartSlot::Settings);
  if (!part) part = &engine.SetPart(EnginePartSlot::Settings, std::make_unique<SettingsPart>(engine.options()));
  return static_cast<SettingsPart*>(part)->store;
}

namespace Settings {
namespace {
SettingsStore& S() { return SettingsStore::Of(Engine::Current()); }
}  // namespace
int GetInt(std::string_view key, int defaultValue) { return S().GetInt(key, defaultValue); }
int ReadInt(std::string_view key, int defaultValue) { return S().ReadInt(key, defaultValue); }
void SetInt(std::string_view key, int value) { S().SetInt(key, value); }
bool HasKey(std::string_view key) { return S().HasKey(key); }
}  // namespace Settings

}  // namespace engine
