/*
 * Draws the dev panels and turns typed JSON text into live changes and queued file edits. Draw
 * lists the scenes through DrawTree, whose clicks set selected_; DrawSelected then makes one
 * ValueRow for each key and field of that object. Text entered in a row goes to Edit, which
 * changes the running object and, if the change is taken, queues it in edits_. WriteBack later
 * patches the whole queue into the active scene's file and clears it. Rows are rebuilt each frame,
 * so buffers_, typing_ and errors_ carry their state between frames under a row id.
 */
#include "app/dev/inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeindex>

#include "app/dev/field_editor.h"
#include "app/dev/live_reload.h"
#include "app/dev/time_controls.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace app::dev {

namespace fs = std::filesystem;

namespace {

// Rows are drawn in this order, and each is edited with an empty type, which sends it to the
// object-key branch of Edit.
const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Binary mode keeps line endings as they are on disk, so patching changes no other byte. A file
// that does not open throws, which WriteBack reports as its reason.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The index-th component of that type on the object (several of one type may sit on one object).
engine::Component* ComponentAt(engine::Engine& engine, engine::GameObject& object, const std::string& type, int index) {
  // seen advances only on a name match, because && stops before it otherwise. For index 1 over
  // components A, B, A, the first A compares 0 and moves seen to 1, B is passed over, and the
  // second A is returned.
  int seen = 0;
  for (const auto& c : object.Components()) {
    // typeid needs a reference to the object to give its dynamic type; applied to the pointer it
    // would name only the static one.
    const engine::Component& component = *c;
    const engine::ComponentTypeInfo* info = engine.registry().Find(std::type_index(typeid(component)));
    if (info && info->name == type && seen++ == index) return c.get();
  }
  return nullptr;
}

}  // namespace

std::string Inspector::Edit(engine::Engine& engine, engine::GameObject& object, const std::string& type, int index,
                            const std::string& key, const std::string& text) {
  std::string error, written;
  const std::string path = object.Path();  // where the file has it, before a new name
  if (type.empty()) {
    error = ApplyObjectKeyText(object, key, text);
    if (error.empty()) written = ObjectKeyText(object, key);
  } else if (key == "enabled") {
    // As the loader reads it: a boolean on the component's entry.
    engine::Component* c = ComponentAt(engine, object, type, index);
    if (!c) return "no " + type + " on " + object.Path();
    nlohmann::json j;
    try {
      // The last two arguments make a syntax error throw and let comments pass.
      j = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const std::exception& e) {
      return std::string("not a JSON value: ") + e.what();
    }
    // Strict on purpose of the loader's rule: 1 or "true" in quotes is refused, and nothing has
    // been changed yet.
    if (!j.is_boolean()) return object.Path() + ":" + type + ".enabled: expected a boolean, got " + j.dump();
    c->SetEnabled(j.get<bool>());
    written = j.dump();
  } else {
    engine::Component* c = ComponentAt(engine, object, type, index);
    const engine::ComponentTypeInfo* info = engine.registry().Find(type);
    const engine::FieldInfo* field = info ? info->FindField(key) : nullptr;
    // field can be non-null only when info is, so this one test also covers the use of *info
    // below.
    if (!c || !field) return "no field " + type + "." + key + " on " + object.Path();
    error = ApplyFieldText(*c, *info, *field, text);
    if (error.empty()) written = FieldText(*c, *field);
  }
  // A refusal leaves before the queue is touched, so an earlier accepted edit of the same place
  // still waits.
  if (!error.empty()) return error;
  // The scene file gets the value as the codec writes it; one edit per place, the last one.
  for (auto it = edits_.begin(); it != edits_.end();)
    it = it->objectPath == path && it->type == type && it->key == key ? edits_.erase(it) : it + 1;
  // Added at the back, since PatchSceneText applies edits in this order. After A is renamed to B,
  // later edits carry the path B, which the text holds only once the rename has been patched in.
  edits_.push_back({path, type, key, written});
  return "";
}

std::string Inspector::WriteBack(engine::Engine& engine, LiveReload& reload) {
  if (edits_.empty()) return "nothing to write";
  // The target is the active scene's file, whichever loaded scene the edited object belongs to in
  // the tree.
  const std::string file = engine.scenes().Active().Path();
  const fs::path full = fs::path(assetsDir_) / file;
  try {
    const std::string before = ReadText(full);
    const std::string after = PatchSceneText(before, edits_, [&](const std::string& t) { return ReadText(fs::path(assetsDir_) / t); });
    // Written beside it and renamed over it: a failure leaves the old file whole.
    const fs::path tmp = full.string() + ".dev-tmp";
    {
      // The inner scope closes the stream before the rename. The flush comes before the test
      // because a buffered write can fail only when it reaches the disk.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << after;
      out.flush();
      if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    // Announced before the rename puts the new content in place, so that the expectation is
    // already there when the watcher reports the file.
    reload.ExpectOwnWrite(file, after);
    fs::rename(tmp, full);
  } catch (const std::exception& e) {
    return e.what();
  }
  // Reached only when everything above succeeded; after a throw the edits stay queued and the
  // button can be tried again.
  edits_.clear();
  return "";
}

// Draws one row and returns true only in the frame in which entered text was taken. A refusal is
// kept in errors_ and shown under the row until an edit of that row succeeds.
bool Inspector::ValueRow(engine::Engine& engine, engine::GameObject& object, const std::string& type, int index,
                         const std::string& key, const std::string& current, bool editable) {
  // The second component of type Foo on object 12 gives "12/Foo#1.speed" for its field speed. The
  // instance id keeps the text and errors of different objects apart, even when their names are
  // equal.
  const std::string id = std::to_string(object.GetInstanceID()) + "/" + type + "#" + std::to_string(index) + "." + key;
  ImGui::PushID(id.c_str());
  ImGui::TextUnformatted(key.c_str());
  ImGui::SameLine(120);
  ImGui::SetNextItemWidth(-1);
  std::string& buffer = buffers_[id];
  bool changed = false;
  if (!editable) {
    ImGui::TextDisabled("%s", current.empty() ? "(no text form here: edit the scene file)" : current.c_str());
  } else {
    // While the row is not being typed into, it follows the live value.
    if (!typing_.count(id)) buffer = current;
    // With this flag the call returns true on Enter, not on each keystroke, so half-typed JSON
    // never reaches Edit. All rows share the label "##v" and rely on the pushed id to differ.
    const bool entered = ImGui::InputText("##v", &buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::IsItemActive() && !entered)
      typing_.insert(id);
    else
      typing_.erase(id);
    // Enter has already taken the row out of typing_, so in the next frame the buffer follows the
    // live value again: a refused text gives way to the old value while its error stays.
    if (entered) {
      const std::string error = Edit(engine, object, type, index, key, buffer);
      if (error.empty())
        errors_.erase(id);
      else
        errors_[id] = error;
      changed = error.empty();
    }
    if (auto e = errors_.find(id); e != errors_.end()) {
      ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
      ImGui::TextWrapped("refused: %s", e->second.c_str());
      ImGui::PopStyleColor();
    }
  }
  ImGui::PopID();
  return changed;
}

// Recurses through the transforms' children. Colour and tree pushes are each undone under the same
// condition that made them, which ImGui's stacks require.
void Inspector::DrawTree(engine::GameObject& object) {
  const auto& children = object.transform().Children();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  // The instance id serves as the node's ImGui id, so siblings of one name open separately and a
  // rename does not fold the node.
  const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::intptr_t>(object.GetInstanceID())), flags,
                                      "%s%s  [layer %d]", object.ActiveSelf() ? "" : "(off) ", object.Name().c_str(),
                                      object.Layer());
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node; a click elsewhere on the row selects it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
  if (open) {
    for (engine::Transform* c : children) DrawTree(c->gameObject());
    ImGui::TreePop();
  }
}

void Inspector::DrawSelected(engine::Engine& engine) {
  engine::GameObject* o = selected_.Get();
  if (!o) {
    ImGui::TextDisabled("nothing selected: pick in the tree, or right-click the game view");
    return;
  }
  ImGui::TextWrapped("%s", o->Path().c_str());
  for (const char* key : kObjectKeys) ValueRow(engine, *o, "", 0, key, ObjectKeyText(*o, key), true);
  std::map<std::string, int> seen;
  for (const auto& c : o->Components()) {
    const engine::Component& component = *c;
    const engine::ComponentTypeInfo* info = engine.registry().Find(std::type_index(typeid(component)));
    const std::string type = info ? info->name : "(unregistered)";
    // Counts per type, in component order, just as ComponentAt does, so the index given to Edit
    // leads back to this component.
    const int index = seen[type]++;
    // Two components of one type have the same header text; the pointer keeps their ids apart.
    ImGui::PushID(c.get());
    // An unregistered component still gets its header, but no rows, as there is no field list to
    // read.
    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && info) {
      ValueRow(engine, *o, type, index, "enabled", c->Enabled() ? "true" : "false", true);
      if (info->fields.empty()) ImGui::TextDisabled("no serialised fields");
      // A field without a write function gets the read-only form of the row.
      for (const engine::FieldInfo& f : info->fields)
        ValueRow(engine, *o, type, index, f.name, FieldText(*c, f), static_cast<bool>(f.write));
    }
    ImGui::PopID();
  }
}

void Inspector::Draw(engine::Engine& engine, LiveReload& reload, const TimeControls& time) {
  if (!shown) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(8, 34), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.6f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.88f);
  // Begin returns false when the window is collapsed, yet End is due in either case.
  if (!ImGui::Begin("Inspector", &shown)) {
    ImGui::End();
    return;
  }
  ImGui::Text("frame %lld  %s", static_cast<long long>(engine.clock().frameCount),
              time.Paused() ? "paused" : time.SlowMotion() ? "slow motion" : "playing");
  ImGui::TextDisabled("F5 pause  F6 frame  F7 physics step  F8 slow  F9 wires  F10 shot");
  if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (engine::Scene* scene : engine.scenes().Loaded()) {
      const std::string label = scene->IsPersistent() ? std::string("kept across loads") : scene->Path();
      if (ImGui::TreeNodeEx(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (engine::GameObject* root : scene->RootObjects()) DrawTree(*root);
        ImGui::TreePop();
      }
    }
  }
  if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) {
    DrawSelected(engine);
    if (!edits_.empty()) {
      ImGui::Separator();
      ImGui::Text("%zu change(s) not in the scene file", edits_.size());
      if (ImGui::Button("Write changes to the scene file")) {
        const std::string why = WriteBack(engine, reload);
        message_ = why.empty() ? "written into " + engine.scenes().Active().Path() : "not written: " + why;
      }
    }
    // Outside the test on edits_, because a successful write empties the queue and its message
    // must still show.
    if (!message_.empty()) ImGui::TextWrapped("%s", message_.c_str());
  }
  if (ImGui::CollapsingHeader("Player (trace)", ImGuiTreeNodeFlags_DefaultOpen)) {
    // The const operator[] of the JSON object requires the key to exist, so contains is asked
    // first.
    const auto& extras = engine.frameRecord().extras;
    if (extras.contains("player"))
      for (const auto& [k, v] : extras["player"].items()) ImGui::Text("%-10s %s", k.c_str(), v.dump().c_str());
    else
      ImGui::TextDisabled("no player in this frame");
  }
  ImGui::End();
}

}  // namespace app::dev
