// What happened in one frame, for the headless trace and for tests: log lines, scene loads,
// scene-wired events fired, and values that components publish (the player's pose).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct FiredEvent {
  std::string objectPath;
  std::string component;
  std::string event;
};

struct FrameRecord {
  std::int64_t frame = 0;
  std::vector<std::string> log;
  std::vector<int> loads;
  std::vector<FiredEvent> events;
  nlohmann::json extras = nlohmann::json::object();  // further trace keys ("player", ...)

  void Clear() {
    log.clear();
    loads.clear();
    events.clear();
    extras.clear();  // stays an object and keeps its storage: no allocation per frame
  }
};

namespace Trace {
// Adds a key to this frame's trace line (a later call in the same frame replaces it).
void Set(const std::string& key, nlohmann::json value);
}  // namespace Trace

}  // namespace engine
