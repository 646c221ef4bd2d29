/*
 * Turns the presses pending before each frame into text timelines, and feeds such timelines back
 * into the engine. Both classes watch the engine's record of the previous frame: when it holds a
 * load, the recorder opens its next file and the player moves to its next timeline, each taking
 * the clock at that moment as time zero. That shared rule pairs each file with its load. Write
 * errors are kept in a flag until Finish, which has to be called for the caller to learn of them.
 */
#include "app/lib/input_recorder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Recording files are "<load number>-<scene name>.txt"; the number has a fixed width so that
// the names sort in the order the loads came.
bool IsRecordingName(const std::string& name) {
  // The length test comes first so that reading name[6] and the six digits stays inside the
  // string.
  return name.size() > 10 && name.compare(name.size() - 4, 4, ".txt") == 0 && name[6] == '-' &&
         std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// The error_code overloads make a missing or unreadable folder give an empty list instead of an
// exception; the player's constructor turns an empty list into its own error.
std::vector<std::string> RecordingFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsRecordingName(name) && it->is_regular_file(ec)) out.push_back(it->path().string());
  }
  // Directory iteration has no defined order, so the sort is what puts the files in load order.
  std::sort(out.begin(), out.end());
  return out;
}

InputRecorder::InputRecorder(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  // The folder itself is tested, not the error code of the creation, so an existing folder is
  // accepted and a plain file of that name is refused.
  if (!fs::is_directory(dir_, ec)) throw std::runtime_error("--record " + dir_ + ": cannot make the folder");
  if (!RecordingFiles(dir_).empty())
    throw std::runtime_error("--record " + dir_ + ": the folder already holds a recording (choose an empty one)");
}

InputRecorder::~InputRecorder() { Close(); }

// Ends the current file and starts the next. The third load, of a scene at levels/cave.json, gives
// 000003-cave.txt. If the file cannot be opened, file_ stays null, BeforeFrame writes nothing
// until the next load, and Finish throws.
void InputRecorder::Open(engine::Engine& engine) {
  Close();
  const engine::Scene& scene = engine.scenes().Active();
  char number[16];
  std::snprintf(number, sizeof number, "%06zu", files_.size() + 1);
  const std::string stem = fs::path(scene.Path().empty() ? scene.Name() : scene.Path()).stem().string();
  const std::string path = (fs::path(dir_) / (std::string(number) + "-" + (stem.empty() ? "scene" : stem) + ".txt")).string();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    failed_ = true;
    engine::Log::Error("cannot write the recording " + path);
    return;
  }
  files_.push_back(path);
  origin_ = engine.clock().realtimeSinceStartup;
  // Makes the first press in the new file write a move even if the pointer has stayed put, so that
  // each file can be replayed without the one before.
  pointerWritten_ = false;
  irregularNoted_ = false;
  std::fprintf(file_, "# Recorded input of %s (build index %d), load %zu of the run, at frame %lld.\n",
               scene.Path().c_str(), scene.BuildIndex(), files_.size(),
               static_cast<long long>(engine.frameRecord().frame));
  const engine::InputState& input = engine::InputState::Of(engine);
  std::fprintf(file_, "# Times in seconds from that load; seed %llu; screen %dx%d (replay with --window %dx%d).\n",
               static_cast<unsigned long long>(engine.options().seed), input.ScreenWidth(), input.ScreenHeight(),
               input.ScreenWidth(), input.ScreenHeight());
}

// The fprintf calls are not checked one by one; the flush and ferror catch their failures here.
// Clearing file_ makes a second call harmless, as when the destructor follows Finish.
void InputRecorder::Close() {
  if (!file_) return;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

void InputRecorder::BeforeFrame(engine::Engine& engine, double frameDt) {
  const engine::FrameRecord& record = engine.frameRecord();
  // Compares frame numbers so that a second call on the same record does not open another file for
  // one load.
  if (record.frame != seenLoadFrame_) {
    seenLoadFrame_ = record.frame;
    // The same rule as the solutions': the level loaded last counts from the end of that frame.
    if (!record.loads.empty()) Open(engine);
  }
  if (!file_) return;
  const engine::InputState& input = engine::InputState::Of(engine);
  const std::vector<engine::InputState::Fed> fed = input.PendingPresses();
  const bool held = input.GetMouseButton(0);
  // Half a frame leaves room for rounding on both sides. At 1/60 s, a press in the third frame is
  // written as 0.041667: past the second frame's end at 0.033333 and before the third's at 0.05,
  // so a replay feeds it to the third.
  const double at = engine.clock().realtimeSinceStartup + frameDt * 0.5 - origin_;
  if (!fed.empty() || held) {
    const engine::Vector3 p = input.MousePosition();
    // The move is written before the presses of the same frame so that they land at the right
    // place. Nine significant digits read back as the same float.
    if (!pointerWritten_ || p.x != lastX_ || p.y != lastY_) {
      std::fprintf(file_, "%.6f move %.9g %.9g\n", at, static_cast<double>(p.x), static_cast<double>(p.y));
      pointerWritten_ = true;
      lastX_ = p.x;
      lastY_ = p.y;
    }
  }
  for (const auto& f : fed) {
    const std::string key = f.pointer ? "pointer" : std::string(engine::KeyName(f.key));
    std::fprintf(file_, "%.6f %s %s\n", at, f.down ? "down" : "up", key.c_str());
  }
}

// Written at most once per file, as Open resets the flag; without an open file nothing is noted.
void InputRecorder::NoteIrregularFrame(double frameDt) {
  if (!file_ || irregularNoted_) return;
  irregularNoted_ = true;
  std::fprintf(file_, "# A frame of %.6f s was run by hand here: a replay at the fixed frame length may differ from it on.\n",
               frameDt);
}

void InputRecorder::Finish() {
  // Closing comes before the test because the last flush can itself set failed_.
  Close();
  if (failed_) throw std::runtime_error("--record " + dir_ + ": a recording file could not be written");
}

RecordingPlayer::RecordingPlayer(const std::string& dir) {
  const std::vector<std::string> files = RecordingFiles(dir);
  if (files.empty()) throw std::runtime_error("--replay " + dir + ": no recording in that folder");
  // Parses the whole recording up front, so a bad later file throws here and not in the middle of
  // a replay.
  for (const std::string& f : files) timelines_.push_back(engine::InputTimeline::Load(f).Events());
}

void RecordingPlayer::BeforeFrame(engine::Engine& engine, double frameEnd) {
  const engine::FrameRecord& record = engine.frameRecord();
  if (record.frame != seenLoadFrame_) {
    seenLoadFrame_ = record.frame;
    if (!record.loads.empty()) {
      // Advances one timeline per frame that loaded, however many scenes it loaded, just as the
      // recorder opens one file. Events left over from the previous timeline are dropped.
      ++playing_;
      next_ = 0;
      origin_ = engine.clock().realtimeSinceStartup;
    }
  }
  // Nothing is fed before the first load, nor after more loads than there are files.
  if (playing_ < 0 || playing_ >= static_cast<long>(timelines_.size())) return;
  const auto& events = timelines_[static_cast<size_t>(playing_)];
  engine::InputState& input = engine::InputState::Of(engine);
  // The small tolerance keeps an event timed exactly at the frame's end from slipping to the next
  // frame through rounding in the sums.
  while (next_ < events.size() && origin_ + events[next_].time <= frameEnd + 1e-9) {
    const auto& e = events[next_++];
    switch (e.kind) {
      case engine::InputTimeline::Event::Move: input.PointerMove(e.x, e.y); break;
      case engine::InputTimeline::Event::Down: e.pointer ? input.PointerDown() : input.KeyDown(e.key); break;
      case engine::InputTimeline::Event::Up: e.pointer ? input.PointerUp() : input.KeyUp(e.key); break;
    }
  }
}

}  // namespace app
