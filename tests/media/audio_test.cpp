// Sound through OpenAL Soft's wave-file backend: what a source plays is written to a file in
// real time, and the frequency heard is measured from it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "media_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/support/wave_device.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// CTest runs the suite from the source folder and names it in HW_SOURCE_DIR.
std::string SourceDir() {
  const char* d = std::getenv("HW_SOURCE_DIR");
  return d ? d : ".";
}

class AudioTest : public MediaFixture {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hw_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const AudioClip tone = hwtest::ToneClip(44100);
    ASSERT_TRUE(WriteWav((dir / "tone.wav").string(), tone));
  }
  void TearDown() override {
    MediaFixture::TearDown();
    fs::remove_all(dir);
  }

  // Plays the tone at a pitch for about half a second into a wave file; returns the frequency
  // measured from the zero crossings of what was written.
  double PlayAndMeasure(float pitch) {
    const fs::path out = dir / ("out_" + std::to_string(pitch) + ".wav");
    hwtest::RecordSoundInto((dir / "alsoft.conf").string(), out.string());
    StartEngine(64, 64, /*withWindow=*/false);
    EXPECT_TRUE(engine->Subsystem<AudioSystem>().EnableDevice());
    GameObject& o = engine->scenes().Active().CreateObject("Speaker");
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = (dir / "tone.wav").string();
    s.pitch = pitch;
    engine->Awaken(o);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    engine.reset();  // closing the device finishes the file

    int rate = 0, channels = 0;
    std::string error;
    auto samples = LoadWavFloat(out.string(), &rate, &channels, &error);
    EXPECT_TRUE(samples) << error;
    if (!samples || channels < 1) return 0;
    // The sounding stretch of the first channel.
    std::vector<float> mono;
    for (size_t i = 0; i < samples->size(); i += static_cast<size_t>(channels)) mono.push_back((*samples)[i]);
    size_t first = 0, last = mono.size();
    while (first < last && std::fabs(mono[first]) < 0.02f) ++first;
    while (last > first && std::fabs(mono[last - 1]) < 0.02f) --last;
    int crossings = 0;
    size_t firstCross = 0, lastCross = 0;
    for (size_t i = first + 1; i < last; ++i)
      if (mono[i - 1] < 0 && mono[i] >= 0) {
        if (crossings == 0) firstCross = i;
        lastCross = i;
        ++crossings;
      }
    EXPECT_GT(crossings, 20) << "too little sound was written";
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(lastCross - firstCross);
  }

  fs::path dir;
};

TEST_F(AudioTest, ASourceAtPitchTwoSoundsAtTwiceTheClipsFrequency) {
  const double f = PlayAndMeasure(2.0f);
  EXPECT_NEAR(f, 880.0, 880.0 * 0.01);
}

TEST_F(AudioTest, ASourceAtPitchOneSoundsAtTheClipsFrequency) {
  const double f = PlayAndMeasure(1.0f);
  EXPECT_NEAR(f, 440.0, 440.0 * 0.01);
}

TEST_F(AudioTest, WithoutADeviceSourcesPlaySilentlyAndKeepTime) {
  ::setenv("ALSOFT_DRIVERS", "none-such", 1);
  std::vector<std::string> warnings;
  auto old = Log::SetSink([&](LogLevel l, std::string_view line) {
    if (l == LogLevel::Warning) warnings.emplace_back(line);
  });
  StartEngine(64, 64, /*withWindow=*/false);
  EXPECT_FALSE(engine->Subsystem<AudioSystem>().EnableDevice());
  EXPECT_FALSE(engine->Subsystem<AudioSystem>().EnableDevice());
  GameObject& o = engine->scenes().Active().CreateObject("Speaker");
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = (dir / "tone.wav").string();
  s.pitch = 2;
  engine->Awaken(o);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  for (int i = 0; i < 40; ++i) engine->RunFrame(0.01);  // 0.4 s of the 0.5 s the clip lasts at pitch 2
  EXPECT_TRUE(s.isPlaying());
  for (int i = 0; i < 20; ++i) engine->RunFrame(0.01);
  EXPECT_FALSE(s.isPlaying());
  Log::SetSink(old);
  EXPECT_EQ(warnings.size(), 1u);
}

// A source reads its clip when it wakes with its scene, so that its first play in a frame reads
// no file: the file may even be gone by then. A clip that cannot be read is named at that time.
TEST_F(AudioTest, ASourceReadsItsClipWhenItWakesAndAMissingOneIsNamedThen) {
  StartEngine(64, 64, /*withWindow=*/false);
  hwtest::LogCapture log;
  GameObject& o = engine->scenes().Active().CreateObject("Speaker");
  AudioSource& read = o.AddComponent<AudioSource>();
  read.clip = (dir / "tone.wav").string();
  AudioSource& missing = o.AddComponent<AudioSource>();
  missing.clip = (dir / "none.wav").string();
  engine->Awaken(o);
  EXPECT_EQ(log.Count("sound clip"), 1);
  EXPECT_TRUE(log.Contains("sound clip \"" + missing.clip + "\""));
  fs::remove(dir / "tone.wav");
  read.Play();
  EXPECT_TRUE(read.isPlaying());
  missing.Play();
  EXPECT_FALSE(missing.isPlaying());
  EXPECT_EQ(log.Count("sound clip"), 1) << "named once, however often it is played";
}

TEST(SoundClipsTest, EveryShippedClipLoadsAndSoundsBriefly) {
  const fs::path folder = fs::path(SourceDir()) / "assets" / "sounds";
  for (const char* name : {"land", "jump", "flip", "slide_launch", "bounce", "heel_upgrade", "splitter", "death",
                           "win", "click"}) {
    std::string error;
    auto clip = LoadWav((folder / (std::string(name) + ".wav")).string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GT(clip->Length(), 0.02) << name;
    EXPECT_LT(clip->Length(), 1.5) << name;
    int peak = 0;
    for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
  }
}

}  // namespace
}  // namespace engine::test
