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
  // Writes the engine's record of the frame just run.
  void WriteFrame(engine::Engine& engine);

 private:
  std::ofstream out_;
  std::string path_;
};

}  // namespace app
