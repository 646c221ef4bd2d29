// AudioSystem: the engine's sound service on OpenAL Soft — the device, clip buffers loaded once
// per path, and the sources that AudioSource components play through. The device opens only
// after EnableDevice() (the window runner calls it; headless runs stay silent). When no device
// can be opened the game goes on: one warning line, and sources play silently (their timing is
// still kept, so isPlaying reads the same). What the sound driver prints while the device opens
// (ALSA's and OpenAL Soft's complaints on a machine without a sound card) is kept off the
// terminal: the one warning says that sound is off.
//
// Detached voices: PlayDetached plays a clip once on a source the audio system owns, so that it
// sounds to its end whatever becomes of the object that asked for it (a button whose click loads
// another scene; a sound at a point where an object is destroyed). AudioSource::PlayDetached
// offers it to scene-wired events.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine_subsystem.h"

namespace engine {

class AudioSystem : public EngineSubsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // Opens the default device now; false (after one warning) when there is none.
  bool EnableDevice();

  // A clip by path under the assets folder (absolute paths as given); nullptr, with one warning
  // per path, when it cannot be read.
  const AudioClip* Clip(const std::string& path);
  // The device's buffer for a clip; 0 without a device or clip, or when the device refuses the
  // clip's samples (one warning naming the clip; it then plays silently, as without a device).
  unsigned Buffer(const std::string& path);
  // A new source (0 without a device); released with ReleaseSource.
  unsigned NewSource();
  void ReleaseSource(unsigned source);

  // Plays the clip once, at that volume (0..1) and pitch, on a voice of its own; false without a
  // device or clip. At most kMaxVoices sound at once: a further one takes the oldest's voice.
  bool PlayDetached(const std::string& clip, float volume = 1, float pitch = 1);
  // Voices still sounding.
  int DetachedVoices() const;
  static constexpr int kMaxVoices = 16;

  // At the end of every frame (FrameEnd): frees the voices that have finished.
  void EndFrame();
  void Schedule(FrameSchedule& s) override {
    s.Add(FramePhase::FrameEnd, "audio voices", [this](double) { EndFrame(); });
  }

 private:
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool tried_ = false;
  struct Entry {
    std::unique_ptr<AudioClip> clip;
    unsigned buffer = 0;
    bool refused = false;  // the device would not take the samples
  };
  std::map<std::string, Entry> clips_;
  std::vector<unsigned> voices_;  // oldest first
};

}  // namespace engine
