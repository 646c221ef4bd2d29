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

  // Empties the record for a new frame. The extras' entries are kept aside rather than freed, so
  // that a key set again in the next frame (Reuse) costs no allocation.
  void Clear();

  // A new entry at the end of events, reusing an earlier frame's strings (assign into them).
  FiredEvent& AddEvent();

  // This frame's value of the extras key: the entry set earlier in this frame, else last frame's
  // entry of that key brought back with its old value (the caller overwrites it), else a new null.
  nlohmann::json& Reuse(const std::string& key);

 private:
  nlohmann::json::object_t spare_;  // entries of earlier frames not set again yet
  std::vector<FiredEvent> spareEvents_;
};

namespace Trace {
// Adds a key to this frame's trace line (a later call in the same frame replaces it).
void Set(const std::string& key, nlohmann::json value);
// This frame's value of a trace key, to fill in place: last frame's value of the key when it had
// one, so that a value of the same shape rewritten every frame allocates nothing; nullptr when no
// engine runs.
nlohmann::json* Reuse(const std::string& key);
}  // namespace Trace

}  // namespace engine
