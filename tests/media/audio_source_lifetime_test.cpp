// Whether a source gives its device voice back: an AudioSource told to Play on an inactive object
// that is then destroyed before it was ever awoken (no OnDisable, no OnDestroy runs for it), heard
// through OpenAL Soft's wave-file backend; and a new source taken while an earlier AL call has
// left an error behind.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "media_fixture.h"
#include "tests/support/wave_device.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class AudioSourceLifetime : public MediaFixture {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hw_audio_life_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const AudioClip tone = hwtest::ToneClip(44100 / 4);
    ASSERT_TRUE(WriteWav((dir / "tone.wav").string(), tone));
  }
  void TearDown() override {
    MediaFixture::TearDown();
    fs::remove_all(dir);
  }
  // An engine whose sound goes into the wave file out.wav. OpenAL Soft reads its configuration
  // once a process: CTest runs each case in a process of its own.
  void StartWithWaveFile() {
    hwtest::RecordSoundInto((dir / "alsoft.conf").string(), (dir / "out.wav").string());
    StartEngine(64, 64, /*withWindow=*/false);
    ASSERT_TRUE(engine->Subsystem<AudioSystem>().EnableDevice());
  }
  // Seconds from the first to the last sample above a small threshold in the first channel.
  double SoundingSeconds() {
    int rate = 0, channels = 0;
    std::string error;
    auto samples = LoadWavFloat((dir / "out.wav").string(), &rate, &channels, &error);
    EXPECT_TRUE(samples) << error;
    if (!samples || channels < 1 || rate <= 0) return 0;
    long first = -1, last = -1, frame = 0;
    for (size_t i = 0; i < samples->size(); i += static_cast<size_t>(channels), ++frame) {
      if (std::fabs((*samples)[i]) <= 0.02f) continue;
      if (first < 0) first = frame;
      last = frame;
    }
    return first < 0 ? 0 : static_cast<double>(last - first) / rate;
  }
  void PlayFor(double seconds) {
    hwtest::PlayInRealTime(seconds, [this](double dt) { engine->RunFrame(dt); });
  }

  fs::path dir;
};

TEST_F(AudioSourceLifetime, ALoopPlayedOnAnObjectNeverAwokenStopsWhenTheObjectIsDestroyed) {
  StartWithWaveFile();
  GameObject& o = engine->scenes().Active().CreateObject("Speaker");
  o.SetActive(false);
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = (dir / "tone.wav").string();
  s.loop = true;
  engine->Awaken(o);  // an inactive object stays unawoken
  s.Play();
  PlayFor(0.3);
  Destroy(&o);
  PlayFor(0.6);
  engine.reset();  // closing the device finishes the file
  const double heard = SoundingSeconds();
  EXPECT_GT(heard, 0.15) << "the loop never sounded";
  EXPECT_LT(heard, 0.6) << "the loop sounded on after its object was destroyed";
}

TEST_F(AudioSourceLifetime, ANewSourceIsNotLostToAnErrorAnEarlierCallLeft) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  StartEngine(64, 64, /*withWindow=*/false);
  AudioSystem& audio = engine->Subsystem<AudioSystem>();
  ASSERT_TRUE(audio.EnableDevice());
  alSourcef(0x7fffffff, AL_GAIN, 1);  // no such source: leaves AL_INVALID_NAME behind
  const unsigned s = audio.NewSource();
  EXPECT_NE(s, 0u);
  EXPECT_TRUE(alIsSource(s));
  audio.ReleaseSource(s);
}

}  // namespace
}  // namespace engine::test
