// The command line, input timelines, traces and geometry from outside values: bounded, refused
// with a clear message, or carried safely. Runs the real executable where users would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/input_timeline.h"
#include "engine/spline/slide_mesh.h"
#include "engine/spline/spline_curve.h"
#include "tests/app/run_heelwalker.h"
#include "tests/app/two_scene_game.h"
#include "tests/support/test_engine.h"

namespace {

using apptest::Heelwalker;
using apptest::Outcome;

using OutsideInput = apptest::TwoSceneGame;

TEST_F(OutsideInput, CommandLinesThatRanNothingOrTheWrongThingAreUsageErrors) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  std::filesystem::create_directories(out.path() + "/folder");
  const Case cases[] = {
      // The frame count overflowed: no frame ran and the run passed.
      {Common() + " --seconds 1e300", 2, "--seconds expects a number from 0 to 1e+06"},
      {Common() + " --seconds 1e19 --frame-dt 1", 2, "--seconds expects a number from 0 to 1e+06"},
      {Common() + " --at 1e300", 2, "--at expects a number from 0 to 1e+06"},
      // "" used to mean the player's real folder.
      {"--headless --assets " + assets.path() + " --data-dir ''", 2, "--data-dir expects a folder name"},
      // A folder read as an empty timeline.
      {Common() + " --input " + out.path() + "/folder", 1, "folder: is a folder, not an input timeline"},
  };
  for (const Case& c : cases) {
    Outcome r = Heelwalker(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_EQ(Heelwalker(Common() + " --seconds 1000000 --frame-dt 1 --scene 1").code, 0) << "the bound itself runs";
}

TEST_F(OutsideInput, BadScenesFailTheRunWithTheFileAndThePlaceNotAnAbort) {
  assets.Write("scenes/level.json", "{\"objects\": [\n  {\"position\": [1e400, 0, 0]}]}");
  Outcome check = Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(check.code, 1) << check.output;  // was 134, an abort on the JSON library's exception
  EXPECT_NE(check.output.find("scenes/level.json: invalid JSON at line 2, column "), std::string::npos) << check.output;
  Outcome run = Heelwalker(Common() + " --scene 1");
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("scenes/level.json: invalid JSON at line 2"), std::string::npos) << run.output;

  assets.Write("build.json", R"({"scenes": []})");
  check = Heelwalker("--check-scenes --assets " + assets.path());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.output.find("the build list is empty"), std::string::npos) << check.output;
  run = Heelwalker(Common());
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("the build list is empty"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("--scene"), std::string::npos) << "no --scene was given: " << run.output;
}

// A byte that is not UTF-8 in a logged line (here a data folder's name, quoted in a warning about
// its unreadable settings) made the trace writer throw and the run exit 1.
TEST_F(OutsideInput, TheTraceCarriesAnyBytesOfTheLog) {
  std::string odd = data.path() + "/caf\xe9";
  std::filesystem::create_directories(odd);
  std::ofstream(odd + "/settings.json") << "{ broken";
  Outcome r = Heelwalker("--headless --assets " + assets.path() + " --data-dir '" + odd + "' --seconds 0.1 --trace " +
                         out.path() + "/t.jsonl");
  EXPECT_EQ(r.code, 0) << r.output;
  std::string trace = out.Read("t.jsonl");
  EXPECT_NE(trace.find("caf\xef\xbf\xbd/settings.json"), std::string::npos) << "the odd byte is written as U+FFFD";
  EXPECT_NE(trace.find("cannot be parsed"), std::string::npos);
}

TEST(InputTimelines, BytesAndNumbersOnceAcceptedSilentlyAreErrors) {
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {std::string("0.5 down space\n1\0 junk down space\n", 34), "t.txt:2: a NUL byte in the line"},
      {std::string("0.5 down sp\0ace\n", 16), "t.txt:1: a NUL byte in the line"},
      {"0.5 move 1e300 10\n", "t.txt:1: expected pixel numbers within +-1000000"},
      {"0.5 move 10 -1e39\n", "t.txt:1: expected pixel numbers within"},
  };
  for (const Case& c : cases) {
    try {
      engine::InputTimeline::Parse(c.text, "t.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::InputTimelineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(engine::InputTimeline::Parse("0.5 move 720 1280\n", "t.txt").Events().size(), 1u);
}

// A spline 3e9 long: the ring count overflowed its conversion to int (undefined behaviour that
// only -fsanitize=float-cast-overflow reports), and so did a distance far past the spline's end.
TEST(SlideGeometry, AHugeSplineIsCappedWithoutAnOverflowingConversion) {
  engine::SplineCurve curve(std::vector<engine::SplinePoint>{{{0, 0, 0}}, {{0, 0, 3e9f}}});
  engine::SlideShape shape;
  engine::SlideGeometry g = engine::BuildSlideGeometry(curve, shape);
  EXPECT_EQ(g.rings, 4096);
  for (const auto& p : g.positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
  EXPECT_NEAR(curve.EvaluateAtDistance(1e300).position.z, 3e9f, 1e3);
  shape.stepLength = std::nanf("");
  EXPECT_EQ(engine::BuildSlideGeometry(curve, shape).rings, 2);
}

}  // namespace
