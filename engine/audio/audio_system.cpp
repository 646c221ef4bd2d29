/*
 * Keeps decoded WAV clips by path and turns them into OpenAL buffers and sources. Buffer builds on
 * Clip, and both share the clips_ map, whose entry holds the samples and the buffer made from
 * them. Without a context, Buffer and NewSource give 0 and ReleaseSource does nothing, so callers
 * need no device check.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace engine {

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
  if (context_) {
    // Buffers go while the context is still current; the context is detached before it is
    // destroyed, and the device closes last because OpenAL will not close one that still has
    // contexts.
    for (auto& [path, e] : clips_)
      if (e.buffer) alDeleteBuffers(1, &e.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AudioSystem::EnableDevice() {
  if (context_) return true;
  if (tried_) return false;
  // Set before the attempt, so a failed one is neither repeated nor warned about twice.
  tried_ = true;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    Log::Warning("no sound device: the game plays silently");
    return false;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log::Warning("the sound device cannot start: the game plays silently");
    return false;
  }
  device_ = dev;
  context_ = ctx;
  return true;
}

const AudioClip* AudioSystem::Clip(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second.clip.get();
  std::string full = path;
  if (!path.empty() && path[0] != '/')
    if (Engine* e = Engine::TryCurrent()) full = e->scenes().AssetPath(path);
  std::string error;
  auto clip = LoadWav(full, &error);
  // Made before the result is checked: a path that failed keeps a null clip, and later calls
  // return that without reading or warning again.
  Entry& e = clips_[path];
  if (!clip) {
    Log::Warning("sound clip \"" + path + "\": " + error);
    return nullptr;
  }
  e.clip = std::make_unique<AudioClip>(std::move(*clip));
  return e.clip.get();
}

unsigned AudioSystem::Buffer(const std::string& path) {
  const AudioClip* clip = Clip(path);
  if (!clip || !context_) return 0;
  Entry& e = clips_[path];
  if (!e.buffer) {
    alGenBuffers(1, &e.buffer);
    alBufferData(e.buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
  }
  return e.buffer;
}

unsigned AudioSystem::NewSource() {
  if (!context_) return 0;
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Interface sounds of a phone game: heard the same wherever the object is.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  return s;
}

void AudioSystem::ReleaseSource(unsigned source) {
  if (!context_ || !source) return;
  alSourceStop(source);
  alDeleteSources(1, &source);
}

}  // namespace engine
