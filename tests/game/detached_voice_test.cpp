// A detached voice against the sources of the level that its click reloads, heard through OpenAL
// Soft's wave-file backend: the Restart click of shipped level 1 sounds to its end whatever the
// reloaded level then does with its own sources (mutes, stops or bends its landing sound,
// deactivates or destroys its character) while the device hands the old level's freed source names
// out again.
//
// The shipped click sounds for about 0.03 s above the threshold here, and is over before the frame
// that loads level 1 ends: the HUD's Click plays the 0.6 s death sound instead (a death reloads the
// level too), so that the voice sounds on while the reloaded level runs. The reloaded character
// lands some 0.08 s after the click, closer than the tenth of a second that splits two sounds here:
// its landing would join the voice's stretch, so every case mutes it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "app/lib/component_catalogue.h"
#include "tests/game/flow_fixture.h"
#include "tests/game/sound_measure.h"
#include "tests/support/wave_device.h"

namespace {

using soundtest::SoundingStretches;
using soundtest::SourceDir;

struct AfterClick {
  const char* name;
  // What the reloaded level does with its character: once the frame after the click's, and again
  // once its landing has taken a source of the device, unless `once`.
  std::function<void(engine::GameObject& player, engine::AudioSource& land)> act;
  bool once = false;
};

void PrintTo(const AfterClick& a, std::ostream* os) { *os << a.name; }

const AfterClick kAfterClick[] = {
    {"MutesItsLandingSound", [](engine::GameObject&, engine::AudioSource& land) { land.SetVolume(0); }},
    {"StopsItsLandingSound",
     [](engine::GameObject&, engine::AudioSource& land) {
       land.SetVolume(0);
       land.Stop();
     }},
    {"BendsItsLandingPitch",
     [](engine::GameObject&, engine::AudioSource& land) {
       land.SetVolume(0);
       land.SetPitch(0.2f);
     }},
    {"DeactivatesItsCharacter", [](engine::GameObject& player, engine::AudioSource&) { player.SetActive(false); }},
    {"DestroysItsCharacter", [](engine::GameObject& player, engine::AudioSource&) { engine::Destroy(&player); },
     true},
};

class DetachedVoice : public ::testing::TestWithParam<AfterClick> {
 protected:
  // An engine on the shipped assets whose sound goes into the wave file out.wav. OpenAL Soft reads
  // its configuration once a process, so each case is a test of its own.
  std::unique_ptr<flowtest::FlowEngine> Start() {
    hwtest::RecordSoundInto(dir.path() + "/alsoft.conf", dir.path() + "/out.wav");
    auto game = std::make_unique<flowtest::FlowEngine>(SourceDir() + "/assets", data.path());
    RegisterAllComponents((*game)->registry());
    EXPECT_TRUE((*game)->Subsystem<engine::AudioSystem>().EnableDevice());
    return game;
  }
  static void PlayFor(flowtest::FlowEngine& game, double seconds) {
    hwtest::PlayInRealTime(seconds, [&](double dt) { game.Frames(1, dt); });
  }
  hwtest::TempDir dir, data;
};

TEST_P(DetachedVoice, TheRestartClickSoundsToItsEndWhenTheReloadedLevel) {
  auto clip = engine::LoadWav(SourceDir() + "/assets/sounds/death.wav");
  ASSERT_TRUE(clip);
  {
    auto game = Start();
    (*game)->LoadFirstScene(1);
    // The character lands on its spawn: its landing sound has taken a source of the device.
    PlayFor(*game, 1.0);
    engine::GameObject* player = (*game)->scenes().Active().Find("Player");
    ASSERT_NE(player, nullptr);

    // The click with nothing in its way: the length to expect.
    auto* sound = (*game)->scenes().Active().Find("HUD/Click")->GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    sound->SetClip("sounds/death.wav");
    sound->PlayDetached();
    PlayFor(*game, 0.9);

    engine::GameObject* restart = (*game)->scenes().Active().Find("HUD/Restart");
    ASSERT_NE(restart, nullptr);
    restart->GetComponent<engine::Button>()->Click();
    game->Frames(1, 0.02);
    engine::GameObject* reloaded = (*game)->scenes().Active().Find("Player");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(reloaded, player) << "the click reloaded the level";
    auto* land = reloaded->transform().Find("Feedback/Land")->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(land, nullptr);
    GetParam().act(*reloaded, *land);
    PlayFor(*game, 0.12);
    if (!GetParam().once) GetParam().act(*reloaded, *land);
    PlayFor(*game, 0.8);
  }
  const std::vector<double> heard = SoundingStretches(dir.path() + "/out.wav");
  // The old level's landing, the click alone, the Restart click.
  ASSERT_GE(heard.size(), 2u);
  const double alone = heard[heard.size() - 2], restarted = heard.back();
  EXPECT_GT(alone, clip->Length() * 0.5);
  EXPECT_NEAR(restarted, alone, 0.005) << "the Restart click was cut short";
}

INSTANTIATE_TEST_SUITE_P(AfterTheClickTheLevel, DetachedVoice, ::testing::ValuesIn(kAfterClick),
                         [](const ::testing::TestParamInfo<AfterClick>& i) { return std::string(i.param.name); });

}  // namespace
