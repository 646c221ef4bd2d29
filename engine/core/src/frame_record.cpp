/*
 * Holds what one frame logged, loaded, fired and traced. Clearing moves events and extras into
 * spare stores, and later frames take them back from there instead of allocating anew.
 */
#include "engine/core/frame_record.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {

void FrameRecord::Clear() {
  log.clear();
  loads.clear();
  while (!events.empty()) {
    spareEvents_.push_back(std::move(events.back()));
    events.pop_back();
  }
  if (!extras.is_object()) {
    extras = nlohmann::json::object();
    return;
  }
  auto& now = extras.get_ref<nlohmann::json::object_t&>();
  while (!now.empty()) {
    auto node = now.extract(now.begin());
    // Inserting a node fails when the key is already there, which would lose the newer value, so
    // the old spare goes first.
    if (auto old = spare_.find(node.key()); old != spare_.end()) spare_.erase(old);
    spare_.insert(std::move(node));
  }
}

// A recycled event still holds its earlier contents, so the caller must set every field.
FiredEvent& FrameRecord::AddEvent() {
  if (spareEvents_.empty()) return events.emplace_back();
  events.push_back(std::move(spareEvents_.back()));
  spareEvents_.pop_back();
  return events.back();
}

// Looks in this frame's values, then the spares, then adds a null. A spare comes back with its old
// value.
nlohmann::json& FrameRecord::Reuse(const std::string& key) {
  if (!extras.is_object()) extras = nlohmann::json::object();
  auto& now = extras.get_ref<nlohmann::json::object_t&>();
  if (auto it = now.find(key); it != now.end()) return it->second;
  if (auto it = spare_.find(key); it != spare_.end()) return now.insert(spare_.extract(it)).position->second;
  return now[key];
}

namespace Trace {

void Set(const std::string& key, nlohmann::json value) {
  if (Engine* e = Engine::TryCurrent()) e->frameRecord().Reuse(key) = std::move(value);
}

nlohmann::json* Reuse(const std::string& key) {
  Engine* e = Engine::TryCurrent();
  return e ? &e->frameRecord().Reuse(key) : nullptr;
}

}  // namespace Trace

}  // namespace engine
