/*
 * Makes AudioSource available from a component registry under the name "AudioSource".
 */
#include "engine/audio/register_components.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& r) { r.Add<AudioSource>("AudioSource"); }

}  // namespace engine
