// Sound tests hear what the engine plays through OpenAL Soft's wave-file backend: a configuration
// file points the device at a WAV file, which is complete once the device closes. OpenAL Soft reads
// its configuration once a process, so each case that records runs in a process of its own (CTest
// does that). Also the test tone the recordings are made of.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/audio_clip.h"

namespace hwtest {

// Writes `confPath` so that the next sound device opened in this process records into `outWav`.
inline void RecordSoundInto(const std::string& confPath, const std::string& outWav) {
  std::ofstream(confPath) << "[general]\ndrivers=wave\n[wave]\nfile=" << outWav << "\n";
  ::setenv("ALSOFT_CONF", confPath.c_str(), 1);
  ::unsetenv("ALSOFT_DRIVERS");  // it would override the file's driver list
}

// A mono 440 Hz sine of `frames` samples at 44,100 Hz, loud enough to stand above the tests'
// thresholds.
inline engine::AudioClip ToneClip(int frames) {
  engine::AudioClip tone;
  tone.sampleRate = 44100;
  for (int i = 0; i < frames; ++i)
    tone.samples.push_back(static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / 44100.0)));
  return tone;
}

// Runs frames of 0.02 s, `frame(0.02)` each, for `seconds` of real time: the wave writer records in
// real time, so the frames must keep pace with it.
template <class Frame>
void PlayInRealTime(double seconds, Frame frame) {
  const int frames = static_cast<int>(seconds / 0.02);
  for (int i = 0; i < frames; ++i) {
    frame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace hwtest
