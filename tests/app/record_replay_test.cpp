// --record and --replay: a run's presses and releases are written one file a scene load, in the
// solution format, and replaying them gives the run that was recorded, trace for trace: a
// headless run fed by the shipped solutions, and a real window on a private X server whose
// mouse clicks come through SDL's own queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/lib/game_app.h"
#include "app/lib/input_recorder.h"
#include "engine/input/input_timeline.h"
#include "run_heelwalker.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Assets() { return apptest::SourceDir() + "/assets"; }

TEST(RecordReplay, AHeadlessRunReplaysByteForByteAndEachLoadHasItsFile) {
  hwtest::TempDir dir;
  const std::string rec = dir.path() + "/rec";
  auto first = apptest::Heelwalker("--headless --autoplay --seconds 30 --assets " + Assets() + " --record " + rec +
                                   " --trace " + dir.path() + "/a.jsonl");
  ASSERT_EQ(first.code, 0) << first.output;
  const auto files = app::RecordingFiles(rec);
  ASSERT_EQ(files.size(), 3u) << "launch, level 1, level 2";
  EXPECT_NE(files[1].find("000002-level1.txt"), std::string::npos);
  // Each file is a solution: times from its load, which the level's shipped one also counts from.
  const auto level1 = engine::InputTimeline::Load(files[1]).Events();
  const auto shipped = engine::InputTimeline::Load(Assets() + "/solutions/level1.txt").Events();
  ASSERT_FALSE(level1.empty());
  int presses = 0;
  for (const auto& e : level1) presses += e.kind == engine::InputTimeline::Event::Down;
  EXPECT_GE(presses, 5);
  EXPECT_NEAR(level1[1].time, shipped[0].time, 1.0 / 60) << "the first press, within the frame that saw it";

  auto again = apptest::Heelwalker("--headless --seconds 30 --assets " + Assets() + " --replay " + rec + " --trace " +
                                   dir.path() + "/b.jsonl");
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(ReadAll(dir.path() + "/a.jsonl"), ReadAll(dir.path() + "/b.jsonl"));
}

TEST(RecordReplay, FoldersThatCannotServeAreRefused) {
  hwtest::TempDir dir;
  dir.Write("full/000001-launch.txt", "0.5 down space\n");
  dir.Write("empty/notes.txt", "nothing recorded here\n");
  dir.Write("bad/000001-launch.txt", "0.5 down nokey\n");
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--record " + dir.path() + "/full", "already holds a recording"},
      {"--replay " + dir.path() + "/empty", "no recording in that folder"},
      {"--replay " + dir.path() + "/bad", "000001-launch.txt:1: unknown key"},
  };
  for (const Case& c : cases) {
    auto out = apptest::Heelwalker("--headless --seconds 1 --assets " + Assets() + " " + c.args);
    EXPECT_EQ(out.code, 1) << c.args;
    EXPECT_NE(out.output.find(c.says), std::string::npos) << c.args << "\n" << out.output;
  }
  for (const std::string& args : {"--headless --autoplay --replay " + dir.path() + "/full", std::string("--headless --dev")})
    EXPECT_EQ(apptest::Heelwalker(args).code, 2) << args;
}

// Clicks pushed into SDL's queue from another thread while the window runs: they reach the game as
// a player's clicks do, at whatever frame the window loop polls them.
void Click(int x, int y, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

TEST(RecordReplay, AWindowRunsClicksReplayHeadlessToTheSameTrace) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir dir;
  const std::string rec = dir.path() + "/rec";
  std::atomic<bool> done{false};
  std::thread player([&] {
    while (!done && !SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (int i = 0; i < 6 && !done; ++i) {
      Click(180, 450, true);
      std::this_thread::sleep_for(std::chrono::milliseconds(180));
      Click(180, 450, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
  });
  const int code = app::RunGame({"--scene", "1", "--window", "360x640", "--assets", Assets(), "--data-dir",
                                 dir.path() + "/data", "--record", rec, "--trace", dir.path() + "/window.jsonl",
                                 "--screenshot", dir.path() + "/end.png", "--at", "7"});
  done = true;
  player.join();
  ASSERT_EQ(code, 0);
  const auto files = app::RecordingFiles(rec);
  ASSERT_FALSE(files.empty());
  const std::string level = ReadAll(files[0]);
  EXPECT_NE(level.find("down pointer"), std::string::npos) << level;
  EXPECT_NE(level.find("screen 360x640"), std::string::npos) << level;

  auto lines = apptest::TraceLines(ReadAll(dir.path() + "/window.jsonl"));
  ASSERT_GT(lines.size(), 100u);
  const double seconds = static_cast<double>(lines.size() - 1) / 60.0;
  auto replay = apptest::Heelwalker("--headless --scene 1 --window 360x640 --assets " + Assets() + " --seconds " +
                                    std::to_string(seconds) + " --replay " + rec + " --trace " + dir.path() +
                                    "/headless.jsonl");
  ASSERT_EQ(replay.code, 0) << replay.output;
  // The same frames, frame for frame; only the runners' own log lines (the headless run's
  // banner, the window's screenshot) differ.
  auto replayed = apptest::TraceLines(ReadAll(dir.path() + "/headless.jsonl"));
  ASSERT_EQ(replayed.size(), lines.size());
  bool jumped = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].erase("log");
    replayed[i].erase("log");
    ASSERT_EQ(lines[i].dump(), replayed[i].dump()) << "frame " << i;
    jumped = jumped || (lines[i].contains("player") && lines[i]["player"]["clinched"] == true);
  }
  EXPECT_TRUE(jumped) << "the clicks reached the character";
}

}  // namespace
