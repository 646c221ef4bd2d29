// Registers the audio module's components (AudioSource) under the names scene files use.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace engine
