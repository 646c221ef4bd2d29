// What the sound tests read back from OpenAL Soft's wave writer: where the shipped assets are, and
// the stretches of a recording that sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace soundtest {

inline std::string SourceDir() {
  const char* d = std::getenv("HW_SOURCE_DIR");
  return d ? d : ".";
}

// The sounding stretches of the first channel, in seconds: runs of samples above a small
// threshold, split where a tenth of a second stays below it.
inline std::vector<double> SoundingStretches(const std::string& wav) {
  int rate = 0, channels = 0;
  std::string error;
  auto samples = engine::LoadWavFloat(wav, &rate, &channels, &error);
  EXPECT_TRUE(samples) << error;
  std::vector<double> out;
  if (!samples || channels < 1 || rate <= 0) return out;
  long first = -1, last = -1;
  const long gap = rate / 10;
  long frame = 0;
  for (size_t i = 0; i < samples->size(); i += static_cast<size_t>(channels), ++frame) {
    if (std::fabs((*samples)[i]) <= 0.01f) continue;
    if (first >= 0 && frame - last > gap) {
      out.push_back(static_cast<double>(last - first) / rate);
      first = -1;
    }
    if (first < 0) first = frame;
    last = frame;
  }
  if (first >= 0) out.push_back(static_cast<double>(last - first) / rate);
  return out;
}

}  // namespace soundtest
