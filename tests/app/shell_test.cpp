// The shell around the levels as a player meets it: headless runs that leave the player's saved
// settings alone and say what they played, and the finale at the end of the build list.
#include <gtest/gtest.h>

#include <string>

#include "run_heelwalker.h"
#include "tests/support/test_engine.h"

namespace {

using apptest::Heelwalker;
using apptest::Outcome;

// No display and no sound card, as on a server; the player's home is the given folder.
std::string Home(const hwtest::TempDir& home) {
  return "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=" + home.path();
}

TEST(HeadlessShell, RunsWithoutDataDirLeaveThePlayersSavedSettingsAlone) {
  hwtest::TempDir home;
  const std::string settings = ".local/share/heelwalker/settings.json";
  home.Write(settings, "{\"lastLevel\": 1}\n");
  Outcome r = Heelwalker("--headless --scene 2 --seconds 0.5", Home(home));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(home.Read(settings), "{\"lastLevel\": 1}\n") << "a headless run stored its level in the player's data";
  EXPECT_NE(r.output.find("settings in a fresh temporary folder"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("heelwalker: simulated 0.5 s in 30 frames; scenes loaded: 2 (level2)"), std::string::npos)
      << r.output;

  // Told where, it saves there.
  hwtest::TempDir data;
  r = Heelwalker("--headless --scene 2 --seconds 0.1 --data-dir " + data.path(), Home(home));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(data.Read("settings.json").find("\"lastLevel\": 2"), std::string::npos) << data.Read("settings.json");
}

TEST(HeadlessShell, TheFallbackOfMakeRunSaysWhatItPlayedAndSavesNothing) {
  hwtest::TempDir home;
  const std::string script = apptest::SourceDir() + "/scripts/run-game.sh";
  Outcome r = apptest::Run(Home(home) + " bash " + script + " " + HW_GAME_BINARY + " --seconds 1");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("no display here: running the game headless"), std::string::npos) << r.output;
  // The launch scene moves on to the first level: both show in the closing line.
  EXPECT_NE(r.output.find("scenes loaded: 0 (launch), 1 ("), std::string::npos) << r.output;
  EXPECT_FALSE(home.Exists(".local/share/heelwalker/settings.json"));
  // The last line is the account of the run, not an error.
  const std::string last = r.output.substr(r.output.rfind('\n', r.output.size() - 2) + 1);
  EXPECT_EQ(last.rfind("heelwalker: simulated 1 s in 60 frames", 0), 0u) << r.output;
}

TEST(Finale, TheLastSceneOfTheBuildListSaysAllIsDoneAndPlaysAgainFromLevelOne) {
  const auto list = apptest::ShippedBuildList();
  ASSERT_GE(list.size(), 3u);
  const int finale = static_cast<int>(list.size()) - 1;
  EXPECT_EQ(list.back(), "scenes/finale.json");

  // The Play again button sits 120 canvas units above the bottom edge, centred, 440 x 110.
  hwtest::TempDir dir;
  dir.Write("tap.txt", "0.2 move 360 175\n0.25 down pointer\n0.3 up pointer\n");
  Outcome r = Heelwalker("--headless --scene " + std::to_string(finale) + " --seconds 0.5 --data-dir " + dir.path() +
                         " --input " + dir.path() + "/tap.txt --trace " + dir.path() + "/t.jsonl --watch " +
                         "HUD/Message:Text.text");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto lines = apptest::TraceLines(dir.Read("t.jsonl"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["watch"]["HUD/Message:Text.text"], "Every level is done.");
  bool wrapped = false;
  for (const auto& l : lines)
    for (const auto& entry : l["log"]) wrapped = wrapped || entry == "loading next : 1";
  EXPECT_TRUE(wrapped) << "Next wraps from the last scene to level 1";
  EXPECT_EQ(lines.back()["scene"], 1);
}

}  // namespace
