// Inspector: the ImGui panels of the dev tools: the scene tree (active state, layers), the
// selected object's keys and its components' serialised fields, edited as scene-file JSON through
// the fields' codecs (field_editor.h) and written back into the scene file on request
// (scene_file_patch.h); the trace's "player" values; the live reload's errors and the time.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/dev/scene_file_patch.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace app::dev {

class LiveReload;
class TimeControls;

class Inspector {
 public:
  explicit Inspector(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

  // Inside an ImGui frame: the panels, when shown.
  void Draw(engine::Engine& engine, LiveReload& reload, const TimeControls& time);

  void Select(engine::GameObject* object) { selected_ = object; }
  engine::GameObject* Selected() const { return selected_.Get(); }
  bool shown = true;

  // Edits that took, waiting to be written into the scene file, in order.
  const std::vector<SceneEdit>& PendingEdits() const { return edits_; }
  // Applies a field's (or, type "", an object key's) new JSON text as the loader would: "" when
  // taken (it then waits to be written back), else the refusal.
  std::string Edit(engine::Engine& engine, engine::GameObject& object, const std::string& type, int index,
                   const std::string& key, const std::string& text);
  // Writes the waiting edits into the active scene's file. "" on success, else why not.
  std::string WriteBack(engine::Engine& engine, LiveReload& reload);

 private:
  void DrawTree(engine::GameObject& object);
  void DrawSelected(engine::Engine& engine);
  bool ValueRow(engine::Engine& engine, engine::GameObject& object, const std::string& type, int index,
                const std::string& key, const std::string& current, bool editable);
  std::string assetsDir_;
  engine::Ref<engine::GameObject> selected_;
  std::map<std::string, std::string> buffers_;  // what is typed into each row, by row id
  std::map<std::string, std::string> errors_;   // the last refusal of each row
  std::set<std::string> typing_;                // rows being typed into: they keep their text
  std::vector<SceneEdit> edits_;
  std::string message_;
};

}  // namespace app::dev
