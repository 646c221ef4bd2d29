// AudioSource: plays a clip (a WAV file under the assets folder) at a pitch and a volume, once or
// looping; Play() is a scene-wired action. Pitch and volume may change while it plays (they are
// applied each frame). Without a sound device it plays silently, keeping time.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::string clip;  // "sounds/jump.wav"
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  static void Describe(ComponentType<AudioSource>& t);

  // Awake: reads the clip (once per path for the engine) and plays at once when playOnAwake. Update (each frame):
  // applies pitch, volume and loop to the playing sound. OnDisable: stops. OnDestroy: gives the device's source back.
  // The destructor gives it back too, for a source told to Play on an object that was never awoken: the engine runs no
  // OnDisable or OnDestroy for it, and its loop would sound until the device closes.
  ~AudioSource() override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the clip from its beginning (again, when already playing).
  void Play();
  // Plays the clip once at this source's volume and pitch on a voice the audio system owns: it
  // sounds to its end even when this source is destroyed meanwhile (a click that loads another
  // scene). It is not this source's sound: Stop and isPlaying do not see it.
  void PlayDetached();
  void Stop();
  bool isPlaying() const;
  void SetPitch(float p) { pitch = p; }
  void SetVolume(float v) { volume = v; }
  void SetClip(std::string path) { clip = std::move(path); }

 private:
  void Apply();
  void ReleaseSource();
  unsigned source_ = 0;
  // The audio system that gave source_; the source goes back only to it, and only while it is
  // still the running engine's (scenes go before the engine's services, so it is then alive).
  AudioSystem* sourceOwner_ = nullptr;
  double startedAt_ = -1;  // real seconds at the last Play (silent timing)
  float silentPitch_ = 1;
};

}  // namespace engine
