// heelwalker --solve and --rate as a designer runs them: a solution written to a file that
// replays to the finish, its rating as a table and as JSON, the non-zero exit naming the gap of a
// level that cannot be finished, and usage errors. The solver's full grids make these release
// build tests only.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/level_replay.h"
#include "engine/input/input_timeline.h"
#include "tests/solver/gap_level.h"
#include "tests/support/test_engine.h"

namespace {

// Runs the game binary as a child process and checks what a shell would see: its exit code, its
// standard output and its messages. The tests build a small level in a temporary folder where they
// need one, pass its path on the command line, and keep output files in a second temporary folder.
// Exit codes are part of what is checked: 0 for success, 1 for a level with no answer, 2 for a bad
// command line. Written solutions are also replayed in this process, so the binary's own report is
// not the only evidence.
struct Outcome {
  int code;
  std::string out;   // standard output
  std::string all;   // and standard error after it
};

// The arguments go through the shell unquoted, so a path with a space in it would split. Each call
// overwrites stderr.txt in dir, but the text has been copied into the Outcome by then.
Outcome Heelwalker(const std::string& args, const hwtest::TempDir& dir) {
  const std::string err = dir.path() + "/stderr.txt";
  FILE* p = popen((std::string(HW_GAME_BINARY) + " " + args + " 2>" + err).c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the child to end, so stderr.txt is complete before it is read below.
  const int status = pclose(p);
  std::ifstream e(err);
  std::stringstream s;
  s << e.rdbuf();
  // A child ended by a signal gives -1, which matches none of the exit codes the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, out + s.str()};
}

bool Heavy() {
#ifdef HW_SANITIZED
  return false;
#else
  return true;
#endif
}

TEST(SolverCommand, SolvesWritesAndRatesASmallLevel) {
  if (!Heavy()) GTEST_SKIP() << "the full search grids run in the release build";
  // Far's near edge is at 6.8 - 1.5 = 5.3 m and Start ends at 2.8 m, so the gap is 2.5 m and one
  // hop clears it.
  solvertest::GapLevel level(6.8);
  hwtest::TempDir out;
  const std::string file = out.path() + "/gap.txt", json = out.path() + "/gap.json";
  const Outcome r = Heelwalker("--solve 1 --assets " + level.Path() + " --jobs 2 --out " + file + " --json " + json, out);
  ASSERT_EQ(r.code, 0) << r.all;
  EXPECT_NE(r.all.find("stand 0 at "), std::string::npos) << r.all;  // progress, a line a standing moment
  EXPECT_NE(r.all.find("simulated s per wall s"), std::string::npos) << r.all;
  EXPECT_NE(r.out.find("Rating of scenes/gap.json"), std::string::npos) << r.all;
  EXPECT_NE(r.out.find("Jittered replays that finish: ±0.03 s: "), std::string::npos) << r.all;

  const std::string text = out.Read("gap.txt");
  // rfind from position 0 can match only at the start, so this checks the file's first line.
  EXPECT_EQ(text.rfind("# scenes/gap.json: found by heelwalker --solve (seed 1): 1 taps", 0), 0u) << text;
  app::LevelReplayOptions replay;
  replay.assetsDir = level.Path();
  replay.buildIndex = 1;
  const app::LevelReplayResult played = app::ReplayLevel(replay, engine::InputTimeline::Load(file).Events());
  EXPECT_TRUE(played.finished()) << app::ToString(played.end);
  EXPECT_EQ(played.deaths, 0);

  const nlohmann::json j = nlohmann::json::parse(out.Read("gap.json"));
  EXPECT_TRUE(j["finished"].get<bool>());
  EXPECT_EQ(j["windows"].size(), 2u);
  ASSERT_EQ(j["jitter"].size(), 4u);
  EXPECT_EQ(j["jitter"][1]["replays"].get<int>(), 100);
  EXPECT_NEAR(j["length"].get<double>(), played.seconds, 1e-9);
  EXPECT_EQ(j["search"]["taps"].get<int>(), 1);
  EXPECT_EQ(j["search"]["jobs"].get<int>(), 2);
  EXPECT_GE(j["search"]["trials"].get<int>(), 5);  // a batch of release times and the wait

  // --rate of the written file gives the same table.
  const Outcome rated = Heelwalker("--rate scenes/gap.json --assets " + level.Path() + " --jobs 3 --input " + file, out);
  ASSERT_EQ(rated.code, 0) << rated.all;
  // The comparison starts at the table, leaving out anything the solve printed before it. The runs
  // use 2 and 3 jobs, so the table must not depend on the number of jobs.
  EXPECT_EQ(rated.out, r.out.substr(r.out.find("Rating of")));
}

TEST(SolverCommand, AGapTooWideExitsNonZeroNamingTheGap) {
  if (!Heavy()) GTEST_SKIP() << "the full search grids run in the release build";
  // The gap is 12.5 - 2.8 = 9.7 m, more than a hop covers.
  solvertest::GapLevel level(14);
  hwtest::TempDir out;
  const Outcome r = Heelwalker("--solve 1 --assets " + level.Path() + " --jobs 2", out);
  EXPECT_EQ(r.code, 1) << r.all;
  EXPECT_TRUE(r.out.empty()) << r.out;  // no solution written
  EXPECT_NE(r.all.find("no solution found for scenes/gap.json: stuck at the standing moment at"), std::string::npos) << r.all;
  EXPECT_NE(r.all.find("on Start"), std::string::npos) << r.all;
  // Start's centre is at 0.8 m and it is 4 m long, so it ends at 0.8 + 2 = 2.8 m from the
  // character at 0.
  EXPECT_NE(r.all.find("Ahead: Start ends 2.8 m on, the next surface is Far"), std::string::npos) << r.all;
}

TEST(SolverCommand, UsageErrorsExitTwo) {
  hwtest::TempDir out;
  for (const char* args : {"--solve", "--solve 1 --rate 1", "--solve 1 --jobs 0", "--rate 1 --out x.txt",
                           "--solve 1 --input x.txt", "--solve 1 --restart later", "--solve 99", "--solve 1 --bogus"}) {
    const Outcome r = Heelwalker(args, out);
    EXPECT_EQ(r.code, 2) << args << ": " << r.all;
    EXPECT_NE(r.all.find("usage: heelwalker --solve LEVEL"), std::string::npos) << args;
  }
}

TEST(SolverCommand, HelpShowsTheSolversOptions) {
  hwtest::TempDir out;
  // A bare --solve is a usage error, but --help beside it wins and exits 0.
  const Outcome r = Heelwalker("--solve --help", out);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("--jobs N"), std::string::npos) << r.all;
  EXPECT_NE(Heelwalker("--help", out).out.find("--solve LEVEL, --rate LEVEL"), std::string::npos);
}

TEST(SolverCommand, RatingALevelWithoutAShippedSolutionSaysSo) {
  solvertest::GapLevel level(6.8);
  hwtest::TempDir out;
  const Outcome r = Heelwalker("--rate 1 --assets " + level.Path(), out);
  // Exit 1, not 2: the command line is valid, but the level's folder holds no solution and no
  // --input names one.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.all.find("scenes/gap.json has no shipped solution"), std::string::npos) << r.all;
}

}  // namespace
