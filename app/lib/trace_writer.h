// TraceWriter: one JSON line per frame of a headless run, for testers and tests. The same run
// gives the same bytes.
#pragma once

#include <fstream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class WatchList;

class TraceWriter {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit TraceWriter(const std::string& path);
  // Writes the engine's record of the frame just run. Throws std::runtime_error when writing fails.
  void WriteFrame(engine::Engine& engine);
  // Each line from now on ends with "watch", sampled from the list as the line is written (the
  // list must outlive the writer's use of it; nullptr or an empty list: no "watch" key).
  void SetWatches(WatchList* watches) { watches_ = watches; }
  // Flushes and closes the file; throws std::runtime_error when the last lines could not be
  // written (a full disk shows only here for a short run, since the lines sit in the buffer).
  void Finish();

 private:
  std::ofstream out_;
  std::string path_;
  WatchList* watches_ = nullptr;
  std::string text_;  // the line being written, kept between frames
};

}  // namespace app
