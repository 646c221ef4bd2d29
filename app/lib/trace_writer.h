// TraceWriter: one JSON line per frame of a headless run, for testers and tests. The same run
// gives the same bytes.
#pragma once

#include <fstream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class TraceWriter {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit TraceWriter(const std::string& path);
  // Writes the engine's record of the frame just run. Throws std::runtime_error when writing fails.
  void WriteFrame(engine::Engine& engine);
  // Flushes and closes the file; throws std::runtime_error when the last lines could not be
  // written (a full disk shows only here for a short run, since the lines sit in the buffer).
  void Finish();

 private:
  std::ofstream out_;
  std::string path_;
};

}  // namespace app
