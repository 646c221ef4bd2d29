#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/bounded_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {
// Sends what is written to stderr while it lives to /dev/null: ALSA and OpenAL Soft print their
// probing of absent sound cards there, which is noise to a player. Someone who asks OpenAL for
// its log (ALSOFT_LOGLEVEL) sees everything.
class QuietStderr {
 public:
  QuietStderr() {
    if (const char* level = std::getenv("ALSOFT_LOGLEVEL"); level && *level) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
      if (null >= 0) ::close(null);
      if (saved_ >= 0) ::close(saved_);
      saved_ = -1;
      return;
    }
    ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

std::string AlErrorName(ALenum error) {
  switch (error) {
    case AL_INVALID_NAME: return "AL_INVALID_NAME";
    case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
    default: return "OpenAL error " + std::to_string(error);
  }
}
}  // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
  if (context_) {
    for (unsigned v : voices_) {
      alSourceStop(v);
      alDeleteSources(1, &v);
    }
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
  tried_ = true;
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  bool current = false;
  {
    QuietStderr quiet;
    dev = alcOpenDevice(nullptr);
    if (dev) ctx = alcCreateContext(dev, nullptr);
    if (ctx) current = alcMakeContextCurrent(ctx) != ALC_FALSE;
  }
  if (!dev) {
    Log::Warning("sound is off: no sound device (set ALSOFT_LOGLEVEL=3 to see what the sound driver says)");
    return false;
  }
  if (!ctx || !current) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log::Warning("sound is off: the sound device cannot start (set ALSOFT_LOGLEVEL=3 to see what the sound driver says)");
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
  std::string error;
  std::optional<AudioClip> clip;
  try {
    // A relative name is a file of the assets folder (a link inside it may not lead out); an
    // absolute one comes from code, since scene files cannot give one.
    if (Engine* e = Engine::TryCurrent(); e && !path.empty() && path[0] != '/') full = e->scenes().AssetPath(path);
    clip = LoadWav(full, &error);
  } catch (const FileReadError& err) {
    error = err.what();
  }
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
  if (e.buffer || e.refused) return e.buffer;
  // An error an earlier call left behind would read as this buffer's.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) {
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
    error = alGetError();
  }
  if (error != AL_NO_ERROR) {
    // A buffer the device refused would play nothing and stop at once; without one the clip plays
    // silently with its timing kept, as without a device. Said once: the refusal is remembered.
    if (buffer) alDeleteBuffers(1, &buffer);
    alGetError();
    e.refused = true;
    Log::Warning("sound clip \"" + path + "\": the sound device refused its samples (" + AlErrorName(error) + ", " +
                 std::to_string(clip->channels) + " channels, " + std::to_string(clip->samples.size()) + " samples at " +
                 std::to_string(clip->sampleRate) + " Hz): it plays silently");
    return 0;
  }
  e.buffer = buffer;
  return e.buffer;
}

unsigned AudioSystem::NewSource() {
  if (!context_) return 0;
  ALuint s = 0;
  // An error an earlier call left behind would read as this one's and lose the new source.
  alGetError();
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

bool AudioSystem::PlayDetached(const std::string& clip, float volume, float pitch) {
  const unsigned buffer = Buffer(clip);
  if (!buffer) return false;
  unsigned voice = 0;
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    voice = voices_.front();
    voices_.erase(voices_.begin());
    alSourceStop(voice);
  } else {
    voice = NewSource();
    if (!voice) return false;
  }
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  // As AudioSource applies them: OpenAL refuses a pitch of 0 or below.
  alSourcef(voice, AL_PITCH, std::max(pitch, 0.01f));
  alSourcef(voice, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcePlay(voice);
  voices_.push_back(voice);
  return true;
}

int AudioSystem::DetachedVoices() const {
  int n = 0;
  for (unsigned v : voices_) {
    ALint state = 0;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++n;
  }
  return n;
}

void AudioSystem::EndFrame() {
  for (size_t i = 0; i < voices_.size();) {
    ALint state = 0;
    alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
      ++i;
      continue;
    }
    ReleaseSource(voices_[i]);
    voices_.erase(voices_.begin() + static_cast<long>(i));
  }
}

}  // namespace engine
