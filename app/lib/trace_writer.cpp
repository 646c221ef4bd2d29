/*
 * Writes the state after each frame as one line of JSON, put together from the frame record, the
 * clock, the active scene and the watch list. WriteFrame belongs after the frame has run, and
 * Finish at the end of the run, where the last write errors come out.
 */
#include "app/lib/trace_writer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/lib/watch_list.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

TraceWriter::TraceWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc), path_(path) {
  if (!out_) throw std::runtime_error("cannot write the trace file " + path);
}

void TraceWriter::WriteFrame(engine::Engine& engine) {
  const engine::FrameRecord& r = engine.frameRecord();
  const engine::Clock& c = engine.clock();
  // The ordered kind keeps keys as inserted instead of sorting them.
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
  // Extras become top-level fields; one named like a field above would replace it.
  for (auto& [k, v] : r.extras.items()) line[k] = nlohmann::ordered_json::parse(v.dump());
  text_ = line.dump();
  if (watches_ && !watches_->Empty()) {
    // Spliced in as text: the watch list writes its values as scene files do, without json objects.
    watches_->Sample(engine);
    // Removes the closing brace to append a field: {"frame":1} becomes {"frame":1,"watch":...}.
    text_.pop_back();
    text_ += ",\"watch\":";
    text_ += watches_->Json();
    text_ += '}';
  }
  out_ << text_ << '\n';
  if (!out_) throw std::runtime_error("cannot write the trace file " + path_);
}

void TraceWriter::Finish() {
  // Closing flushes what is still buffered, so a full disk may show up only here.
  out_.close();
  if (!out_) throw std::runtime_error("cannot write the trace file " + path_);
}

}  // namespace app
