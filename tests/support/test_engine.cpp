/*
 * Gives tests real temporary folders, a log recorder and an engine they can step by hand. A
 * TestEngine registers the executable's component types on construction, so scene text loaded
 * later can name them. Time advances only through Frames, which Seconds also uses. LogCapture
 * swaps the process's log sink while it lives.
 */
#include "tests/support/test_engine.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.h"

namespace hwtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    fs::path p = fs::temp_directory_path() / ("hwtest-" + std::to_string(rd()));
    // False means the folder already exists, so another number is drawn and no two fixtures share
    // one.
    if (fs::create_directory(p)) {
      path_ = p.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& relative) const { return fs::exists(fs::path(path_) / relative); }

LogCapture::LogCapture() {
  // The sink holds `this`, so nested captures must end in reverse order.
  previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
    std::string prefix = level == engine::LogLevel::Error ? "error: " : level == engine::LogLevel::Warning ? "warning: " : "";
    lines.push_back(prefix + std::string(line));
  });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(const std::string& part) const { return Count(part) > 0; }

// Counts matching lines, not occurrences; "error: " matches through the added prefix.
int LogCapture::Count(const std::string& part) const {
  int n = 0;
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

engine::EngineOptions TestEngine::Quiet() {
  engine::EngineOptions o;
  o.echoLog = false;
  return o;
}

TestEngine::TestEngine(engine::EngineOptions options) : engine_(std::move(options)) {
  RegisterTestComponents(engine_.registry());
}

void TestEngine::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_.RunFrame(dt);
}

// Adding 0.5 rounds to the nearest frame: 0.11 s at 0.03 gives 4.17, so 4 frames.
void TestEngine::Seconds(double seconds, double dt) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

void TestEngine::LoadSceneText(const std::string& json, int buildIndex) {
  // The flags make malformed text throw and let the JSON contain comments.
  auto doc = nlohmann::json::parse(json, nullptr, true, true);
  engine_.scenes().LoadJson(doc, "test-scene.json", buildIndex);
}

}  // namespace hwtest
