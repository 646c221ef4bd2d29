// Test fixtures: an engine with the test executable's component types registered and headless
// backends, temporary folders with real files, and log capture.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
class ComponentRegistry;
}

namespace hwtest {

// The component types a test executable's engines know: defined once per executable, by an engine
// suite for the modules it tests (tests/<suite>/test_components.cpp), by the game's and the app's
// suites as the game's whole catalogue (tests/support/catalogue_components.cpp).
void RegisterTestComponents(engine::ComponentRegistry& registry);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (folders created as needed) and returns its full path.
  std::string Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string path_;
};

// Collects log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines;
  bool Contains(const std::string& part) const;
  int Count(const std::string& part) const;

 private:
  engine::Log::Sink previous_;
};

// An engine with the executable's component types (RegisterTestComponents); log lines are not echoed.
class TestEngine {
 public:
  explicit TestEngine(engine::EngineOptions options = Quiet());
  static engine::EngineOptions Quiet();
  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }
  // Runs frames of dt real seconds.
  void Frames(int n, double dt = 1.0 / 60.0);
  void Seconds(double seconds, double dt = 1.0 / 60.0);
  // Loads a scene given as JSON text (not in the build list: build index -1 unless given).
  void LoadSceneText(const std::string& json, int buildIndex = -1);

 private:
  engine::Engine engine_;
};

}  // namespace hwtest
