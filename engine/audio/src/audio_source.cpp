#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/math/mathf.h"

namespace engine {

void AudioSource::Describe(ComponentType<AudioSource>& t) {
  t.AssetField("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play);
  t.Method("PlayDetached", &AudioSource::PlayDetached);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("SetPitch", &AudioSource::SetPitch);
  t.Method("SetVolume", &AudioSource::SetVolume);
}

void AudioSource::Awake() {
  // The clip is read and handed to the device with the scene, not on its first play in a frame.
  if (!clip.empty()) Engine::Current().Subsystem<AudioSystem>().Buffer(clip);
  if (playOnAwake) Play();
}

void AudioSource::Apply() {
  if (!source_) return;
  // OpenAL refuses a pitch of 0 or below; the quietest, slowest sound stands in.
  alSourcef(source_, AL_PITCH, std::max(pitch, 0.01f));
  alSourcef(source_, AL_GAIN, Mathf::Clamp01(volume));
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
  if (clip.empty()) return;
  Engine& e = Engine::Current();
  AudioSystem& audio = e.Subsystem<AudioSystem>();
  if (!audio.Clip(clip)) return;
  startedAt_ = e.clock().realtimeSinceStartup;
  silentPitch_ = std::max(pitch, 0.01f);
  const unsigned buffer = audio.Buffer(clip);
  if (!buffer) return;
  if (!source_) {
    source_ = audio.NewSource();
    sourceOwner_ = source_ ? &audio : nullptr;
  }
  if (!source_) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  Apply();
  alSourcePlay(source_);
}

void AudioSource::PlayDetached() {
  if (clip.empty()) return;
  Engine::Current().Subsystem<AudioSystem>().PlayDetached(clip, volume, pitch);
}

void AudioSource::Stop() {
  startedAt_ = -1;
  if (source_) alSourceStop(source_);
}

bool AudioSource::isPlaying() const {
  if (source_) {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (startedAt_ < 0) return false;
  if (loop) return true;
  Engine* e = Engine::TryCurrent();
  AudioSystem* audio = e ? e->FindSubsystem<AudioSystem>() : nullptr;
  const AudioClip* c = audio ? audio->Clip(clip) : nullptr;
  return c && e->clock().realtimeSinceStartup - startedAt_ < c->Length() / silentPitch_;
}

void AudioSource::Update() { Apply(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseSource(); }

AudioSource::~AudioSource() { ReleaseSource(); }

void AudioSource::ReleaseSource() {
  if (!source_) return;
  // Compared, not followed: an audio system that is not the running engine's may be gone (and its
  // context with it, which took the source along).
  if (Engine* e = Engine::TryCurrent())
    if (AudioSystem* audio = e->FindSubsystem<AudioSystem>(); audio && audio == sourceOwner_)
      audio->ReleaseSource(source_);
  source_ = 0;
  sourceOwner_ = nullptr;
}

}  // namespace engine
