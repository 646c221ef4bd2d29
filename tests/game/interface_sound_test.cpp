// Interface sounds through OpenAL Soft's wave-file backend (what is played is written to a file
// in real time): the click of the shipped HUD's Restart sounds to its end although the click
// reloads the level and the HUD with its speaker goes with the old scene. The level is the
// shipped HUD alone (the shipped templates and sounds), so that no other sound of a level, a
// character landing after the reload, runs into the click.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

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

class InterfaceSound : public ::testing::Test {
 protected:
  // An engine on the shipped assets whose sound goes into the wave file `name`.
  std::unique_ptr<flowtest::FlowEngine> Start(const std::string& name) {
    hwtest::RecordSoundInto(dir.path() + "/alsoft-" + name + ".conf", dir.path() + "/" + name);
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(dir.path()) / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(SourceDir()) / "assets" / "templates", assets / "templates", fs::copy_options::recursive);
    fs::copy(fs::path(SourceDir()) / "assets" / "sounds", assets / "sounds", fs::copy_options::recursive);
    dir.Write("assets/build.json", R"({"scenes": ["scenes/launch.json", "scenes/hud.json"]})");
    dir.Write("assets/scenes/launch.json", R"({"name": "launch", "objects": []})");
    dir.Write("assets/scenes/hud.json", R"({"name": "hud", "objects": [
      {"name": "Level", "components": [{"type": "LevelManager"}]},
      {"template": "templates/hud.json"}]})");
    auto game = std::make_unique<flowtest::FlowEngine>(assets.string(), data.path());
    RegisterAllComponents((*game)->registry());
    EXPECT_TRUE((*game)->Subsystem<engine::AudioSystem>().EnableDevice());
    return game;
  }
  static void PlayFor(flowtest::FlowEngine& game, double seconds) {
    hwtest::PlayInRealTime(seconds, [&](double dt) { game.Frames(1, dt); });
  }
  hwtest::TempDir dir, data;
};

TEST_F(InterfaceSound, ARestartClickSoundsToItsEndAlthoughTheClickReloadsTheLevel) {
  const std::string click = SourceDir() + "/assets/sounds/click.wav";
  auto clip = engine::LoadWav(click);
  ASSERT_TRUE(clip);
  {
    // OpenAL Soft reads its configuration once a process: one device, one file, two clicks.
    auto game = Start("out.wav");
    (*game)->LoadFirstScene(1);
    game->Frames(2);
    // First the click with nothing in its way: the length to expect.
    (*game)->Subsystem<engine::AudioSystem>().PlayDetached(click, 0.8f, 1.0f);
    PlayFor(*game, 0.3);
    EXPECT_EQ((*game)->Subsystem<engine::AudioSystem>().DetachedVoices(), 0) << "the voice ended and was freed";

    // Then the shipped Restart button: the level reloads at the end of the click's frame.
    engine::GameObject* restart = (*game)->scenes().Active().Find("HUD/Restart");
    ASSERT_NE(restart, nullptr);
    const engine::GameObject* oldHud = (*game)->scenes().Active().Find("HUD");
    restart->GetComponent<engine::Button>()->Click();
    game->Frames(1, 0.02);
    EXPECT_NE((*game)->scenes().Active().Find("HUD"), oldHud) << "the click reloaded the level";
    PlayFor(*game, 0.3);
  }
  const std::vector<double> heard = SoundingStretches(dir.path() + "/out.wav");
  ASSERT_EQ(heard.size(), 2u) << "the alone click and the Restart click";
  EXPECT_GT(heard[0], clip->Length() * 0.5);
  EXPECT_NEAR(heard[1], heard[0], 0.005) << "the Restart click was cut short";
}

}  // namespace
