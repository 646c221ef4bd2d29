/*
 * Turns watch specs into lookups checked once, then writes their current values as one JSON object
 * per sample. The constructor stores a ready-quoted key, a path and, for a field spec, pointers
 * into the registry. Sample finds each object again by its path, so no object pointer outlives a
 * frame, and appends the values to json_, which the next sample overwrites.
 */
#include "app/lib/watch_list.h"

#include <nlohmann/json.hpp>

#include "app/lib/app_options.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app {

namespace {
engine::GameObject* FindObject(engine::Engine& e, std::string_view path) {
  if (engine::GameObject* o = e.scenes().Active().Find(path)) return o;
  return e.scenes().Persistent().Find(path);
}

// Reads three floats starting at x, so it relies on x, y and z lying next to each other in
// Vector3.
void WriteVector(const engine::Vector3& v, std::string& out) { engine::codec::WriteFloats(&v.x, 3, out); }
}  // namespace

WatchList::WatchList(const std::vector<std::string>& specs, const engine::ComponentRegistry& registry) {
  for (const std::string& spec : specs) {
    // Always throws, so the code after a failed check may use what was checked, such as w.type.
    auto fail = [&](const std::string& why) { throw UsageError("--watch \"" + spec + "\": " + why); };
    Watch w;
    // A spec comes from the command line, in any bytes: one that is not UTF-8 is written as
    // U+FFFD, as log lines are, so that every line stays JSON.
    w.key = nlohmann::json(spec).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    bool seen = false;
    // Comparing the quoted keys keeps the names in the JSON object unique, even when two specs
    // differ only in bytes that were replaced.
    for (const Watch& other : watches_) seen = seen || other.key == w.key;
    if (seen) continue;
    // The last colon splits, so "A:B:Body.mass" gives the path "A:B"; without a colon, substr
    // takes the whole spec.
    const size_t colon = spec.rfind(':');
    w.path = spec.substr(0, colon);
    if (w.path.empty() || w.path == "/") fail("expected PATH or PATH:Type.field, with an object path");
    if (colon != std::string::npos) {
      const std::string member = spec.substr(colon + 1);
      // The first dot splits: "Body.a.b" means type "Body", field "a.b".
      const size_t dot = member.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        fail("expected PATH:Type.field after the colon, got \"" + member + "\"");
      const std::string typeName = member.substr(0, dot), fieldName = member.substr(dot + 1);
      w.type = registry.Find(typeName);
      if (!w.type || !w.type->findOn) fail("no component type \"" + typeName + "\" is registered");
      w.field = w.type->FindField(fieldName);
      if (!w.field) {
        std::string names;
        for (const auto& f : w.type->fields) names += (names.empty() ? "" : ", ") + f.name;
        fail(typeName + " has no serialised field \"" + fieldName + "\"" +
             (names.empty() ? std::string(" (it has none)") : " (it has " + names + ")"));
      }
      // Sample calls findOn and write without testing them, so both must be present here.
      if (!w.field->write) fail(typeName + "." + fieldName + " is a kind of field that has no value to write");
    }
    watches_.push_back(std::move(w));
  }
}

void WatchList::Sample(engine::Engine& e) {
  std::string& out = json_;
  out.clear();
  out += '{';
  bool first = true;
  for (const Watch& w : watches_) {
    if (!first) out += ',';
    first = false;
    out += w.key;
    out += ':';
    engine::GameObject* o = FindObject(e, w.path);
    if (!o || o->IsDestroying()) {
      out += "null";
      continue;
    }
    if (!w.type) {
      const engine::Transform& t = o->transform();
      out += "{\"position\":";
      WriteVector(t.Position(), out);
      out += ",\"rotation\":";
      const engine::Quaternion q = t.Rotation();
      const float r[4] = {q.x, q.y, q.z, q.w};
      engine::codec::WriteFloats(r, 4, out);
      out += ",\"scale\":";
      WriteVector(t.LossyScale(), out);
      out += ",\"active\":";
      out += o->ActiveInHierarchy() ? "true" : "false";
      out += '}';
      continue;
    }
    engine::Object* found = w.type->findOn(*o);
    auto* c = dynamic_cast<engine::Component*>(found);
    // The cast of a null result is null too, so this one test also covers an object without the
    // component.
    if (!c || c->IsDestroying()) {
      out += "null";
      continue;
    }
    w.field->write(*c, out);
  }
  out += '}';
}

}  // namespace app
