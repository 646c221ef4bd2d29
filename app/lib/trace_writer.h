// TraceWriter: one JSON line per frame of a headless run, for testers and tests. The same run
// gives the same bytes. A line is written as text into a buffer kept between frames, so a steady
// frame's line allocates nothing.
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

  // The frame's line as built from JSON objects, without "watch": what WriteFrame writes, at the
  // cost of allocations (it writes it this way only when a published key repeats one of its own).
  static std::string LineThroughJson(engine::Engine& engine);

 private:
  void WriteLine(engine::Engine& engine);

  std::ofstream out_;
  std::string path_;
  WatchList* watches_ = nullptr;
  std::string text_;  // the line being written, kept between frames
};

}  // namespace app
