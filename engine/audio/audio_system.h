// AudioSystem: the engine's sound service on OpenAL Soft — the device, clip buffers loaded once
// per path, and the sources that AudioSource components play through. The device opens only
// after EnableDevice() (the window runner calls it; headless runs stay silent). When no device
// can be opened the game goes on: one warning line, and sources play silently (their timing is
// still kept, so isPlaying reads the same).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine_subsystem.h"

namespace engine {

class AudioSystem : public EngineSubsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // Opens the default device now; false (after one warning) when there is none.
  bool EnableDevice();
  bool HasDevice() const { return context_ != nullptr; }

  // A clip by path under the assets folder (absolute paths as given); nullptr, with one warning
  // per path, when it cannot be read.
  const AudioClip* Clip(const std::string& path);
  // The device's buffer for a clip; 0 without a device or clip.
  unsigned Buffer(const std::string& path);
  // A new source (0 without a device); released with ReleaseSource.
  unsigned NewSource();
  void ReleaseSource(unsigned source);

 private:
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool tried_ = false;
  struct Entry { std::unique_ptr<AudioClip> clip; unsigned buffer = 0; };
  std::map<std::string, Entry> clips_;
};

}  // namespace engine
