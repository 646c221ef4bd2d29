// AudioClip: decoded sound samples (16-bit, mono or stereo) and the WAV files they come from:
// PCM 8/16-bit and 32-bit float, mono or stereo, read; 16-bit PCM written (the clip generator).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved

  double Length() const {
    return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }
};

// The clip, or nullopt with *error saying what is wrong with the file.
std::optional<AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);
// Float samples (any format the reader knows), interleaved, for analysis.
std::optional<std::vector<float>> LoadWavFloat(const std::string& path, int* sampleRate, int* channels,
                                               std::string* error = nullptr);
bool WriteWav(const std::string& path, const AudioClip& clip);

}  // namespace engine
