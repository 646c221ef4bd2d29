// A clip the sound device refuses (a stereo recording cut short in the middle of a frame: OpenAL
// takes only whole frames) on a real OpenAL Soft device: one warning naming the clip, the clip
// plays silently with its timing kept, and the other clips still sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "media_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/support/wave_device.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class AudioBuffer : public MediaFixture {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hw_audio_buffer_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const AudioClip tone = hwtest::ToneClip(44100 / 4);
    ASSERT_TRUE(WriteWav((dir / "tone.wav").string(), tone));
    AudioClip cut = tone;
    cut.channels = 2;
    cut.samples.resize(2 * 11025 + 1);  // a quarter of a second of stereo and half a frame
    ASSERT_TRUE(WriteWav((dir / "cut.wav").string(), cut));
  }
  void TearDown() override {
    MediaFixture::TearDown();
    fs::remove_all(dir);
  }

  fs::path dir;
};

TEST_F(AudioBuffer, AClipTheDeviceRefusesIsNamedOnceAndPlaysSilentlyWhileTheOthersSound) {
  hwtest::RecordSoundInto((dir / "alsoft.conf").string(), (dir / "out.wav").string());
  StartEngine(64, 64, /*withWindow=*/false);
  AudioSystem& audio = engine->Subsystem<AudioSystem>();
  ASSERT_TRUE(audio.EnableDevice());
  hwtest::LogCapture log;

  GameObject& o = engine->scenes().Active().CreateObject("Speaker");
  AudioSource& cut = o.AddComponent<AudioSource>();
  cut.clip = (dir / "cut.wav").string();
  engine->Awaken(o);
  cut.Play();
  EXPECT_TRUE(cut.isPlaying()) << "silent, but its quarter of a second is kept";
  EXPECT_FALSE(audio.PlayDetached(cut.clip));
  cut.Play();
  ASSERT_EQ(log.Count("refused"), 1) << "one line for the clip, however often it is played";
  EXPECT_TRUE(log.Contains("sound clip \"" + cut.clip + "\": the sound device refused its samples (AL_INVALID_VALUE"));

  GameObject& p = engine->scenes().Active().CreateObject("Other");
  AudioSource& tone = p.AddComponent<AudioSource>();
  tone.clip = (dir / "tone.wav").string();
  engine->Awaken(p);
  tone.Play();
  EXPECT_TRUE(tone.isPlaying());
  hwtest::PlayInRealTime(0.4, [this](double dt) { engine->RunFrame(dt); });
  EXPECT_FALSE(cut.isPlaying()) << "its time is over";
  EXPECT_EQ(log.Count("refused"), 1);
  engine.reset();  // closes the device: the wave file is complete

  int rate = 0, channels = 0;
  std::string error;
  auto samples = LoadWavFloat((dir / "out.wav").string(), &rate, &channels, &error);
  ASSERT_TRUE(samples) << error;
  float peak = 0;
  for (float s : *samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.1f) << "the good clip sounds";
}

}  // namespace
}  // namespace engine::test
