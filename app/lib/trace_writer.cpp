/*
 * Turns the engine's record of the last frame into one line of JSON and appends it to the trace
 * file. WriteFrame has WriteLine fill text_ with a complete object, splices the watch values in
 * before the closing brace and writes the result. WriteLine appends text directly, but goes
 * through LineThroughJson when a published key repeats one of the trace's own; both ways must keep
 * the same keys in the same order.
 */
#include "app/lib/trace_writer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/lib/json_text.h"
#include "app/lib/watch_list.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

namespace {

// Log lines and names may hold any bytes (a level name quoted in an error, a data folder's name):
// a byte that is not UTF-8 is written as U+FFFD instead of failing the run.
constexpr auto kAnyBytes = nlohmann::json::error_handler_t::replace;

// Must list the keys WriteLine writes by hand: one left out here would appear twice in a line when
// a component publishes it too.
constexpr const char* kOwnKeys[] = {"frame", "time", "timeScale", "fixedStep", "scene", "log", "loads", "events"};

bool NamesAnOwnKey(const nlohmann::json& extras) {
  for (const char* k : kOwnKeys)
    if (extras.contains(k)) return true;
  return false;
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc), path_(path) {
  if (!out_) throw std::runtime_error("cannot write the trace file " + path);
}

std::string TraceWriter::LineThroughJson(engine::Engine& engine) {
  const engine::FrameRecord& r = engine.frameRecord();
  const engine::Clock& c = engine.clock();
  nlohmann::ordered_json line;
  line["frame"] = r.frame;
  line["time"] = c.realtimeSinceStartup;
  line["timeScale"] = c.timeScale;
  line["fixedStep"] = c.fixedDeltaTime;
  line["scene"] = engine.scenes().Active().BuildIndex();
  line["log"] = r.log;
  line["loads"] = r.loads;
  auto events = nlohmann::ordered_json::array();
  for (auto& e : r.events) events.push_back({{"object", e.objectPath}, {"component", e.component}, {"event", e.event}});
  line["events"] = events;
  // Assigning to a key that ordered_json already holds keeps its position, so a published "scene"
  // stays between "fixedStep" and "log". The trip through text turns the sorted json value into an
  // ordered one.
  for (auto& [k, v] : r.extras.items()) line[k] = nlohmann::ordered_json::parse(v.dump(-1, ' ', false, kAnyBytes));
  return line.dump(-1, ' ', false, kAnyBytes);
}

void TraceWriter::WriteLine(engine::Engine& engine) {
  const engine::FrameRecord& r = engine.frameRecord();
  if (NamesAnOwnKey(r.extras)) {  // a published key replaces the trace's own in its place
    text_ = LineThroughJson(engine);
    return;
  }
  const engine::Clock& c = engine.clock();
  text_.clear();
  text_ += "{\"frame\":";
  json_text::AppendInteger(text_, r.frame);
  text_ += ",\"time\":";
  json_text::AppendFloat(text_, c.realtimeSinceStartup);
  text_ += ",\"timeScale\":";
  json_text::AppendFloat(text_, c.timeScale);
  text_ += ",\"fixedStep\":";
  json_text::AppendFloat(text_, c.fixedDeltaTime);
  text_ += ",\"scene\":";
  json_text::AppendInteger(text_, engine.scenes().Active().BuildIndex());
  text_ += ",\"log\":[";
  for (size_t i = 0; i < r.log.size(); ++i) {
    if (i) text_ += ',';
    json_text::AppendString(text_, r.log[i]);
  }
  text_ += "],\"loads\":[";
  for (size_t i = 0; i < r.loads.size(); ++i) {
    if (i) text_ += ',';
    json_text::AppendInteger(text_, r.loads[i]);
  }
  text_ += "],\"events\":[";
  for (size_t i = 0; i < r.events.size(); ++i) {
    if (i) text_ += ',';
    text_ += "{\"object\":";
    json_text::AppendString(text_, r.events[i].objectPath);
    text_ += ",\"component\":";
    json_text::AppendString(text_, r.events[i].component);
    text_ += ",\"event\":";
    json_text::AppendString(text_, r.events[i].event);
    text_ += '}';
  }
  text_ += ']';
  // The check is needed because get_ref throws when the value is not an object, as with a null
  // extras. Keys come out sorted, as they do from items() in LineThroughJson.
  if (r.extras.is_object())
    for (const auto& [k, v] : r.extras.get_ref<const nlohmann::json::object_t&>()) {
      text_ += ',';
      json_text::AppendString(text_, k);
      text_ += ':';
      json_text::Append(text_, v);
    }
  text_ += '}';
}

void TraceWriter::WriteFrame(engine::Engine& engine) {
  WriteLine(engine);
  if (watches_ && !watches_->Empty()) {
    // Spliced in as text: the watch list writes its values as scene files do, without json objects.
    watches_->Sample(engine);
    // Takes off the closing brace so that "watch" becomes the last key: {"frame":7} would turn
    // into {"frame":7,"watch":...}. This relies on WriteLine leaving nothing after the brace.
    text_.pop_back();
    text_ += ",\"watch\":";
    text_ += watches_->Json();
    text_ += '}';
  }
  out_ << text_ << '\n';
  if (!out_) throw std::runtime_error("cannot write the trace file " + path_);
}

// close() writes out what is still buffered and sets the stream's fail state if that does not
// work; the destructor would close without reporting it. Call it once, after the last WriteFrame:
// a write or a second close on the closed stream fails and throws.
void TraceWriter::Finish() {
  out_.close();
  if (!out_) throw std::runtime_error("cannot write the trace file " + path_);
}

}  // namespace app
