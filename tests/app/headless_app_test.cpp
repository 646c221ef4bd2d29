// Runs the real heelwalker executable the way users and CI do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/image_file.h"
#include "tests/app/run_heelwalker.h"
#include "tests/app/two_scene_game.h"
#include "tests/support/test_engine.h"

namespace {

using apptest::Heelwalker;
using apptest::Outcome;

using HeadlessApp = apptest::TwoSceneGame;

TEST_F(HeadlessApp, TheSameArgumentsGiveTheSameTraceByteForByte) {
  out.Write("input.txt", "0.1 down space\n0.2 up space\n0.3 move 100 200\n");
  // Both runs share this string and differ in the trace's file name alone, so a trace that
  // recorded its own path would break the comparison.
  std::string args = Common() + " --seconds 1 --input " + out.path() + "/input.txt --trace ";
  Outcome a = Heelwalker(args + out.path() + "/a.jsonl");
  Outcome b = Heelwalker(args + out.path() + "/b.jsonl");
  ASSERT_EQ(a.code, 0) << a.output;
  ASSERT_EQ(b.code, 0) << b.output;
  std::string ta = out.Read("a.jsonl"), tb = out.Read("b.jsonl");
  EXPECT_EQ(ta, tb);
  std::istringstream lines(ta);
  std::string first, line, lastLine;
  std::getline(lines, first);
  // Starts at 1 because the first line is already read; it is kept apart for the checks on frame 0
  // below.
  int count = 1;
  while (std::getline(lines, line)) {
    ++count;
    lastLine = line;
  }
  EXPECT_EQ(count, 61) << "frame 0 (the first load) and 60 frames";
  auto j = nlohmann::json::parse(first);
  for (const char* key : {"frame", "time", "timeScale", "fixedStep", "scene", "log", "loads", "events"})
    EXPECT_TRUE(j.contains(key)) << key;
  // Index 0 of the build list is the start scene when no --scene is given, and its load is
  // reported in frame 0.
  EXPECT_EQ(j["loads"], nlohmann::json::array({0}));
  EXPECT_NE(j["log"].dump().find("headless run"), std::string::npos) << "the run says what it does";
  auto last = nlohmann::json::parse(lastLine);
  // Compared with a tolerance because 1/60 has no exact binary form, so a time built from such
  // steps may miss 1.0 by a rounding error.
  EXPECT_NEAR(last["time"].get<double>(), 1.0, 1e-9);
}

// The exit code tells the two kinds of failure apart: 2 for a command line that is wrong in
// itself, 1 for a run that fails on the files it is given, such as a bad input line, a missing
// asset folder or an unwritable trace.
TEST_F(HeadlessApp, BadInputIsAUsageErrorOrAClearFailure) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  out.Write("bad.txt", "0.1 down space\n0.2 hop space\n");
  // The seed of twenty nines is above the largest 64-bit value (about 1.8e19), so it must be
  // refused, not wrapped. /dev/full is a Linux device that opens normally but fails writes as if
  // the disk were full, which gets a run past opening the trace.
  const Case cases[] = {
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--headless --seconds minus", 2, "--seconds expects a number"},
      {"--headless --frame-dt", 2, "--frame-dt needs a value"},
      {"--headless --seed 99999999999999999999", 2, "--seed expects a whole number"},
      {"--input x.txt", 2, "--input needs --headless"},
      {Common() + " --watch Ground", 2, "--watch needs --trace"},
      {Common() + " --input " + out.path() + "/bad.txt", 1, "bad.txt:2: expected \"down\", \"up\" or \"move\""},
      {Common() + " --scene 7", 2, "--scene 7: the build list has 2 scenes"},
      {"--headless --assets " + out.path() + "/nowhere", 1, "build.json"},
      // A trace that cannot be written fails the run: short runs show it only when the file is
      // closed, long ones while frames are written.
      {Common() + " --seconds 0.1 --trace /dev/full", 1, "cannot write the trace file /dev/full"},
      {Common() + " --seconds 5 --trace /dev/full", 1, "cannot write the trace file /dev/full"},
  };
  for (const Case& c : cases) {
    Outcome r = Heelwalker(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_EQ(Heelwalker("--help").code, 0);
}

TEST_F(HeadlessApp, TheCommandLineAgreesWithItselfInTheWindowToo) {
  // A usage error is one line that says where the options are told, not the whole usage text.
  Outcome r = Heelwalker("--bogus");
  EXPECT_EQ(r.code, 2);
  // The whole output is compared, so an extra line or an appended usage text fails here.
  EXPECT_EQ(r.output, "heelwalker: unknown option \"--bogus\" (see heelwalker --help)\n");
  // A scene past the build list is the same usage error in the window, before any window opens.
  r = Heelwalker("--assets " + assets.path() + " --scene 7", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 2) << r.output;
  // Both display variables are unset for this run, yet the exact match leaves no room for the
  // notice about falling back to headless: the scene index is checked before that choice is
  // reported.
  EXPECT_EQ(r.output, "heelwalker: --scene 7: the build list has 2 scenes (0 to 1) (see heelwalker --help)\n");
  // No display: the window run plays headless and says so; --seconds counts there.
  r = Heelwalker("--assets " + assets.path() + " --data-dir " + out.path() + " --seconds 0.2", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 0) << r.output;
  // The 0.2 s in the notice shows that --seconds was taken over by the fallback run; the next
  // check makes sure it is not also reported as ignored.
  EXPECT_NE(r.output.find("no display here: running the game headless instead (0.2 s)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("only read by --headless"), std::string::npos) << r.output;
  // In a window, flags only the headless run reads are said once.
  r = Heelwalker("--assets " + assets.path() + " --data-dir " + out.path() + " --seconds 3 --frame-dt 0.01 --seconds 4 --screenshot " +
                     out.path() + "/w.png --at 0.1",
                 "SDL_VIDEODRIVER=offscreen GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null");
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string said = "heelwalker: --seconds and --frame-dt are only read by --headless; the window ignores them";
  // This must come with the next check: if the text were missing, find and rfind would both return
  // npos and compare equal. Together they prove exactly one occurrence, although --seconds was
  // given twice.
  EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(said), r.output.rfind(said)) << r.output;
}

TEST_F(HeadlessApp, SceneCheckerNamesEveryProblem) {
  // The fixture's scenes pass first, which ties the failure below to the file written next.
  EXPECT_EQ(Heelwalker("--check-scenes --assets " + assets.path()).code, 0);
  assets.Write("scenes/level.json", R"({"objects": [{"name": "Ground", "components": [{"type": "NoSuchThing"}]}]})");
  Outcome r = Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(r.code, 1);
  // The place is given as a JSON pointer with indexes from 0, so /objects/0/components/0/type is
  // the type of the first component of the first object.
  EXPECT_NE(r.output.find("scenes/level.json: at /objects/0/components/0/type: unknown component type \"NoSuchThing\""),
            std::string::npos)
      << r.output;
}

TEST(ShippedGame, TheNextButtonOfALevelLoadsTheFollowingLevel) {
  // A tap on the bottom-right button of level 1 (pixels from the bottom-left of a 720x1280 screen).
  hwtest::TempDir dir;
  dir.Write("tap.txt", "0.2 move 590 108\n0.25 down pointer\n0.3 up pointer\n");
  Outcome r = Heelwalker("--headless --scene 1 --seconds 0.5 --data-dir " + dir.path() + " --input " + dir.path() +
                         "/tap.txt --trace " + dir.path() + "/t.jsonl");
  ASSERT_EQ(r.code, 0) << r.output;
  std::string trace = dir.Read("t.jsonl");
  // These three checks follow the tap through the game: the button's click event, the log line of
  // LevelManager::Next with index 1 + 1 = 2, and the trace reporting scene 2. The run lasts 0.2 s
  // past the release to give the load time to happen.
  EXPECT_NE(trace.find("\"loading next : 2\""), std::string::npos);
  EXPECT_NE(trace.find("{\"object\":\"HUD/Next\",\"component\":\"Button\",\"event\":\"onClick\"}"), std::string::npos);
  EXPECT_NE(trace.find("\"scene\":2"), std::string::npos);
}

TEST(ShippedGame, ThePauseOverlayDimsTheCharactersLevelNumberToo) {
  hwtest::TempDir dir;
  dir.Write("pause.txt", "1.0 move 360 100\n1.05 down pointer\n1.1 up pointer\n");  // the HUD's Pause
  const std::string env = "SDL_VIDEODRIVER=offscreen GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null ";
  // Runs the game once with the given extra arguments and returns the brightest near-white value
  // in the level number's area. The input text needs its own leading space, as it is joined
  // straight onto the data folder's path.
  auto brightest = [&](const std::string& input) {
    const std::string cmd = env + HW_GAME_BINARY + " --headless --scene 1 --seconds 2 --data-dir " + dir.path() + input +
                            " --screenshot " + dir.path() + "/shot.png --at 1.6 > /dev/null 2>&1";
    // An ASSERT cannot stand here: it returns without a value, and this lambda returns an int.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const engine::ImageRGBA img = engine::ReadImage(dir.path() + "/shot.png");
    int best = 0;
    // "LEVEL n" stands in white across the top: rows 90 to 140 of 1280, the middle third.
    for (int y = 90; y < 140 && y < img.height; ++y)
      for (int x = img.width / 3; x < 2 * img.width / 3; ++x) {
        const std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        // A pixel counts by its weakest channel, so coloured scenery does not pass for white:
        // (255, 40, 40) counts as 40, while pure white counts as 255.
        best = std::max(best, std::min({int(p[0]), int(p[1]), int(p[2])}));
      }
    return best;
  };
  EXPECT_GT(brightest(""), 230) << "the level number in white while playing";
  // The tap ends at 1.1 s and the shot is taken at 1.6 s, so the overlay has half a second to
  // appear. The gap between the limits 230 and 170 keeps small rendering differences from deciding
  // the result.
  EXPECT_LT(brightest(" --input " + dir.path() + "/pause.txt"), 170) << "drawn above the dim before";
}

TEST(ShippedGame, HeadlessRunsWritePngScreenshotsOfTheAskedFrame) {
  hwtest::TempDir dir;
  const std::string env = "SDL_VIDEODRIVER=offscreen GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null ";
  const std::string common = " --headless --scene 1 --seconds 1 --data-dir " + dir.path() + " --screenshot " + dir.path() + "/shot.png";
  std::string cmd = env + std::string(HW_GAME_BINARY) + common + " --at 0.5 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string png = dir.Read("shot.png");
  // The header fields read below end at byte 23: an 8-byte signature, 4 bytes of chunk length, 4
  // of chunk type, then width at 16 and height at 20. Stopping here on a shorter file keeps those
  // reads inside the string.
  ASSERT_GT(png.size(), 24u);
  // Byte 0 of the signature is not a letter, so the readable part starts at 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the highest byte first: 720 is 00 00 02 D0, or 2 * 256 + 208. The cast
  // to uint8_t matters because char may be signed, and D0 would then spread its sign bit over the
  // higher bytes.
  auto be32 = [&](size_t at) {
    return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
           (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 720u) << "portrait, like a phone";
  EXPECT_EQ(be32(20), 1280u);

  // A shot asked for after the run's end is a failure, not a silent success.
  cmd = env + std::string(HW_GAME_BINARY) + common + " --at 5 > " + dir.path() + "/out.txt 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  // The picture of the first run is still in the folder, so the file's existence would prove
  // nothing; the exit code and the message are checked instead.
  EXPECT_NE(dir.Read("out.txt").find("no screenshot written"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(HeadlessApp, AStartSceneMayBeAFileOfTheAssetsFolderOutsideTheBuildList) {
  // The scene wires key r to LevelManager::Restart, so the input below can trigger a reload of a
  // scene that has no place in the build list.
  assets.Write("scenes/demos/demo.json", R"({"name": "Demo", "objects": [
    {"name": "Demo", "components": [{"type": "LevelManager"}, {"type": "KeyEvent", "key": "r",
       "onDown": [{"target": "/Demo", "component": "LevelManager", "method": "Restart"}]}]}]})");
  out.Write("input.txt", "0.2 down r\n0.25 up r\n");
  Outcome r = Heelwalker(Common() + " --scene scenes/demos/demo.json --seconds 0.5 --input " + out.path() +
                         "/input.txt --trace " + out.path() + "/t.jsonl");
  ASSERT_EQ(r.code, 0) << r.output;
  std::string trace = out.Read("t.jsonl");
  // A scene outside the build list is reported with index -1.
  EXPECT_NE(trace.find("\"scene\":-1"), std::string::npos);
  EXPECT_NE(trace.find("\"loads\":[-1]"), std::string::npos) << "the restart reloaded the file";
  EXPECT_EQ(trace.find("cannot load"), std::string::npos) << trace;

  Outcome missing = Heelwalker(Common() + " --scene scenes/demos/none.json --seconds 0.1");
  // A scene file that cannot be found exits with 1, unlike an index past the build list, which is
  // a usage error with 2.
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("scenes/demos/none.json"), std::string::npos) << missing.output;

  // The checker reads the scene files outside the build list too.
  EXPECT_EQ(Heelwalker("--check-scenes --assets " + assets.path()).code, 0);
  // The JSON is well formed and the component type is known; the text "many" as the field's value
  // is what the checker must catch, so it has to read field values as well as types.
  assets.Write("scenes/demos/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Stack", "initFill": "many"}]}]})");
  Outcome check = Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.output.find("scenes/demos/broken.json"), std::string::npos) << check.output;
}

TEST(ShippedGame, EveryDemoSceneRunsHeadlessWithItsTimeline) {
  hwtest::TempDir dir;
  // The demo files are found from HW_SOURCE_DIR, or from the current folder when it is unset, so
  // without the variable the test must run from the source root.
  const std::string src = std::getenv("HW_SOURCE_DIR") ? std::getenv("HW_SOURCE_DIR") : ".";
  for (const char* demo : {"rig", "ragdoll", "stack", "health", "motion", "runner"}) {
    SCOPED_TRACE(demo);
    Outcome r = Heelwalker(std::string("--headless --seconds 3 --data-dir ") + dir.path() + " --scene scenes/demos/" + demo +
                           ".json --input " + src + "/assets/scenes/demos/" + demo + ".timeline --trace " + dir.path() + "/t.jsonl");
    // Stops the whole test at the first demo that fails, because the trace read next would not be
    // that of a finished run. SCOPED_TRACE above puts the demo's name in the message.
    ASSERT_EQ(r.code, 0) << r.output;
    // Searches the whole trace, so an object or event with "error" in its name would fail this
    // too; the match is case-sensitive.
    EXPECT_EQ(dir.Read("t.jsonl").find("error"), std::string::npos);
  }
}

}  // namespace
