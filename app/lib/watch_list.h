// WatchList: the objects and serialised fields that --watch names, sampled once a frame into the
// trace's "watch" object, keyed by each spec as given:
//   PATH              the object's world position, rotation [x, y, z, w], world scale and
//                     active-in-hierarchy flag: {"position": [..], "rotation": [..], "scale": [..], "active": b}
//   PATH:Type.field   that serialised field of the object's first Type component, written as a
//                     scene file writes it
// PATH is a path of names from a scene root, as scene files write references ("Player/Body",
// a template instance's inner objects included; a run-time copy by its name, "Tile(Clone)"); the
// active scene is searched first, then the objects kept across loads. What is not there this frame
// is null. Specs are checked against the registry once, at start; sampling a fixed list allocates
// nothing once the buffer has grown (bench/bench_watch.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component_registry.h"

namespace engine {
class Engine;
}

namespace app {

class WatchList {
 public:
  // Throws app::UsageError naming the spec for one that can never resolve: a malformed spec, a
  // type that is not registered, a field the type does not serialise or cannot write. A spec
  // given twice is watched once. The registry must outlive the list.
  WatchList(const std::vector<std::string>& specs, const engine::ComponentRegistry& registry);

  bool Empty() const { return watches_.empty(); }
  // Samples every watch in the engine's loaded scenes; Json() then holds the frame's object.
  void Sample(engine::Engine& engine);
  // The last sample: {"spec": value-or-null, ...} as JSON text.
  const std::string& Json() const { return json_; }

 private:
  struct Watch {
    std::string key;  // the spec as given, JSON-quoted
    std::string path;
    const engine::ComponentTypeInfo* type = nullptr;  // null: the object itself
    const engine::FieldInfo* field = nullptr;
  };
  std::vector<Watch> watches_;
  std::string json_;
};

}  // namespace app
