/*
 * Turns scene and template JSON into game objects inside a Scene, and can check a whole assets
 * folder by building its files into throwaway scenes. One Builder serves one load and holds what
 * that load shares: parsed templates, prototypes, the object count and an index of root objects.
 * Objects are built depth first while references collect in a LoadContext; each template has its
 * own context and hands its references to the file that uses it. They are resolved last, when
 * every path has its object. Bad input ends the load with a SceneError naming file and place.
 */
#include "engine/core/bounded_file.h"
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_error.h"

namespace engine {

namespace {

using nlohmann::json;

// One object tree being built from one file (a scene, or a template used in it).
class Builder {
 public:
  Builder(Engine& engine, Scene& scene, std::string assetsDir)
      : engine_(engine), scene_(scene), assetsDir_(std::move(assetsDir)) {}

  // Runs in two phases: every object is built first, then the references queued on the way are
  // resolved, so an object may refer to one that comes later in the file. With
  // standaloneTemplates, references from the scene root are skipped by the codecs, as there is no
  // real scene to hold their targets.
  void BuildScene(const json& doc, const std::string& file, bool standaloneTemplates = false) {
    LoadContext ctx;
    ctx.file = file;
    standalone_ = standaloneTemplates;
    ctx.standaloneTemplate = standalone_;
    if (!doc.is_object()) ctx.Fail("", "expected a scene object {\"name\", \"objects\"}");
    for (auto& [k, v] : doc.items())
      if (k != "name" && k != "objects" && k != "comment") ctx.Fail("/" + k, "unknown key \"" + k + "\" in a scene");
    if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.Fail("/objects", "expected an array of objects");
    ctx.findObject = [this](const std::string& path) { return FindInScene(path); };
    // Has to come before the first object, since reading a component's field may already ask for a
    // prototype.
    Wire(ctx);
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
      ctx.where = "/objects/" + std::to_string(i);
      BuildObject(objects[i], nullptr, ctx, false, 0);
    }
    RunDeferred(ctx);
  }

  // Builds one copy of a template under a context of its own, so that errors name the template
  // file and its relative paths start at its own root. depth carries on from the user's, so
  // nesting through templates counts toward the same limit.
  GameObject& BuildTemplateFile(const std::string& file, bool prototype, const std::string& where, LoadContext& outer,
                                int depth) {
    // stack_ holds the files now being built. If a.json uses b.json and b.json uses a.json, the
    // second request for a.json finds it here and fails instead of recursing without end.
    // Prototypes named by fields pass this check too.
    if (std::find(stack_.begin(), stack_.end(), file) != stack_.end())
      outer.Fail(where, "template cycle: \"" + file + "\" uses itself");
    if (static_cast<int>(stack_.size()) >= SceneLimits::kMaxTemplateChain)
      outer.Fail(where, "templates used inside templates more than " + std::to_string(SceneLimits::kMaxTemplateChain) +
                            " deep (the limit of a scene)");
    stack_.push_back(file);
    LoadContext ctx;
    ctx.file = file;
    ctx.standaloneTemplate = standalone_;
    // findObject is made before the root exists and is copied into resolvers that run after this
    // call has returned, so the root sits in a shared slot that is filled in below.
    auto root = std::make_shared<GameObject*>(nullptr);
    ctx.findObject = [this, root](const std::string& path) -> GameObject* {
      // A leading slash searches the scene. Otherwise "" and "." mean the template's root, and
      // "./Arm/Hand" and "Arm/Hand" both name the same descendant of it.
      if (!path.empty() && path[0] == '/') return FindInScene(path);
      if (!*root) return nullptr;
      if (path.empty() || path == ".") return *root;
      std::string rel = path.rfind("./", 0) == 0 ? path.substr(2) : path;
      Transform* t = (*root)->transform().Find(rel);
      return t ? &t->gameObject() : nullptr;
    };
    Wire(ctx);
    ctx.where = "";
    // Stays outside the try: TemplateDocument names the using file in its own errors, and the
    // catch below would add it a second time.
    const json& doc = TemplateDocument(file, where, outer);
    try {
      *root = &BuildObject(doc, nullptr, ctx, prototype, depth);
    } catch (const SceneError& e) {
      UsedBy(e, outer, where);
    }
    // The template's references resolve with the whole scene, after the outer file's objects exist.
    outer.TakeDeferred(ctx);
    stack_.pop_back();
    return **root;
  }

 private:
  // Scene::Find by path, through an index of the root objects by name: references resolve once
  // the whole scene exists, and a scan of every object for each would cost the square of its size.
  // The index is rebuilt when objects have been added since (a template field's late prototype).
  GameObject* FindInScene(std::string_view path) {
    // The object count is the only sign that the index is stale; a later renaming or reparenting
    // would go unnoticed. Look-ups therefore belong in the deferred phase, when objects have their
    // names and parents.
    if (indexedObjects_ != scene_.Objects().size()) {
      roots_.clear();
      for (auto& o : scene_.Objects())
        if (!o->transform().Parent() && !o->IsDestroying()) roots_[o->Name()].push_back(o.get());
      indexedObjects_ = scene_.Objects().size();
    }
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    auto it = roots_.find(std::string(path.substr(0, slash)));
    if (it == roots_.end()) return nullptr;
    // Roots may share a name. For "Room/Lamp" with two roots called "Room", the second is tried
    // when the first has no "Lamp".
    for (GameObject* root : it->second) {
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  // Each template file is read and parsed once per load, however many objects and copies use it.
  const json& TemplateDocument(const std::string& file, const std::string& where, LoadContext& outer) {
    auto it = documents_.find(file);
    if (it != documents_.end()) return it->second;
    std::string path;
    try {
      path = ConfinedAssetPath(assetsDir_, file);
    } catch (const FileReadError& e) {
      outer.Fail(where, std::string("template ") + e.what());
    }
    // With an error code exists does not throw; a path that cannot be queried is reported like a
    // missing file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
      outer.Fail(where, "no template file \"" + file + "\" (" + path + ")");
    try {
      // The file is read before anything is inserted, so a failed read leaves no entry behind.
      return documents_.emplace(file, ReadJsonFile(path, file)).first->second;
    } catch (const SceneError& e) {
      UsedBy(e, outer, where);
    }
  }

  // A template shared by many scenes: its error also says which file asked for it, and where.
  [[noreturn]] static void UsedBy(const SceneError& e, const LoadContext& outer, const std::string& where) {
    // Each level of use adds its own part, innermost first: "...; used by room.json at
    // /children/0/template; used by level.json at /objects/2/template". An empty place is the
    // document's root and is shown as "/".
    throw SceneError(std::string(e.what()) + "; used by " + outer.file + " at " + (where.empty() ? "/" : where));
  }

  // Gives the context its prototype loader. Fields that name the same template file get the same
  // prototype during one load. The loader keeps ctx by reference, so it may be called only while
  // that context is alive.
  void Wire(LoadContext& ctx) {
    ctx.loadPrototype = [this, &ctx](const std::string& file, const std::string& where) -> GameObject& {
      auto it = prototypes_.find(file);
      if (it != prototypes_.end()) return *it->second;
      // Depth starts again at 0 because a prototype has no parent in the tree being built.
      GameObject& proto = BuildTemplateFile(file, true, where, ctx, 0);
      prototypes_[file] = &proto;
      return proto;
    };
  }

  void RunDeferred(LoadContext& ctx) {
    // Resolvers may add more (a template loaded late); run until none is left.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) {
      // Moved out before the call: a resolver that queues more can make the vector reallocate,
      // which would move the function while it runs. The loop goes by index for the same reason.
      auto r = std::move(ctx.deferred[i].run);
      if (r) r();
    }
  }

  GameObject& NewObject(const std::string& name, bool prototype, LoadContext& ctx) {
    // Counts before creating, so exactly kMaxObjects objects are allowed and the next one fails
    // without being made.
    if (++objectCount_ > SceneLimits::kMaxObjects)
      ctx.Fail(ctx.where, "more than " + std::to_string(SceneLimits::kMaxObjects) +
                              " objects (the limit of a scene, templates and their copies included)");
    return prototype ? scene_.CreatePrototype(name) : scene_.CreateObject(name);
  }

  // Refuses unknown keys so that a misspelt one, such as "postion", is an error at its own place
  // rather than a value silently ignored.
  static void CheckKeys(const json& j, LoadContext& ctx, std::initializer_list<const char*> keys, const char* what) {
    for (auto& [k, v] : j.items()) {
      bool ok = false;
      for (const char* key : keys) ok |= k == key;
      if (!ok) ctx.Fail(ctx.where + "/" + k, std::string("unknown key \"") + k + "\" in " + what);
    }
  }

  // The key must be present, because indexing a const json with a missing key is undefined;
  // callers test with contains first. The place is extended during the read so that the codec's
  // errors point at the key.
  template <class T>
  T Read(const json& j, const char* key, LoadContext& ctx) {
    std::string w = ctx.where;
    ctx.where += std::string("/") + key;
    T v{};
    FieldCodec<T>::Read(v, j[key], ctx);
    ctx.where = w;
    return v;
  }

  // Touches only what the JSON names. On a template instance this leaves the template's own values
  // standing wherever the instance gives none.
  void ApplyObjectKeys(GameObject& o, const json& j, LoadContext& ctx) {
    if (j.contains("name")) o.SetName(Read<std::string>(j, "name", ctx));
    if (j.contains("tag")) o.SetTag(Read<std::string>(j, "tag", ctx));
    if (j.contains("layer")) {
      int layer = Read<int>(j, "layer", ctx);
      if (layer < 0 || layer > 31) ctx.Fail(ctx.where + "/layer", "expected a layer 0..31, got " + std::to_string(layer));
      o.SetLayer(layer);
    }
    if (j.contains("active")) o.InitActive(Read<bool>(j, "active", ctx));
    if (j.contains("position")) o.transform().SetLocalPosition(Read<Vector3>(j, "position", ctx));
    if (j.contains("rotation")) o.transform().SetLocalRotation(Read<Quaternion>(j, "rotation", ctx));
    if (j.contains("scale")) o.transform().SetLocalScale(Read<Vector3>(j, "scale", ctx));
  }

  void AddComponents(GameObject& o, const json& list, LoadContext& ctx) {
    std::string base = ctx.where;
    if (!list.is_array()) ctx.Fail("expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
      ctx.where = base + "/" + std::to_string(i);
      const json& cj = list[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        ctx.Fail("expected a component {\"type\": \"Name\", fields...}");
      std::string type = cj["type"].get<std::string>();
      const ComponentTypeInfo* info = engine_.registry().Find(type);
      // A type that is registered without a create function cannot be added from a file and is
      // reported as unknown.
      if (!info || !info->create) ctx.Fail(ctx.where + "/type", "unknown component type \"" + type + "\"");
      auto owned = info->create();
      // Taken before ownership passes to the object, since owned must not be used after the move.
      Component& c = *owned;
      o.Attach(std::move(owned));
      ReadFields(c, *info, cj, ctx);
    }
    ctx.where = base;
  }

  void ReadFields(Component& c, const ComponentTypeInfo& info, const json& cj, LoadContext& ctx) {
    std::string base = ctx.where;
    // The json type keeps its keys sorted, so fields are read in alphabetical order and not in the
    // order of the file. No field's reading may count on another having come first in the text.
    for (auto& [key, value] : cj.items()) {
      if (key == "type" || key == "comment") continue;
      ctx.where = base + "/" + key;
      // Handled ahead of the field look-up, so a component's own field of this name would not be
      // reached from a file.
      if (key == "enabled") {
        if (!value.is_boolean()) ctx.Fail("expected a boolean, got " + codec::Describe(value));
        c.SetEnabledSilently(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info.FindField(key);
      if (!f) {
        std::string known;
        for (auto& fi : info.fields) known += (known.empty() ? "" : ", ") + fi.name;
        ctx.Fail("\"" + info.name + "\" has no field \"" + key + "\"" + (known.empty() ? "" : " (it has: " + known + ")"));
      }
      ReadField(c, *f, value, ctx);
    }
    ctx.where = base;
  }

  static void ReadField(Component& c, const FieldInfo& f, const json& value, LoadContext& ctx) {
    // A field can be read twice, first from its template and then from a "set" override. The
    // reference left waiting by the first reading is dropped, or it would still be resolved later
    // and compete with the new value.
    ctx.DropDeferred(&c, f.name);
    ctx.fieldOwner = &c;
    ctx.fieldName = f.name;
    f.read(c, value, ctx);
    ctx.fieldOwner = nullptr;
    ctx.fieldName.clear();
  }

  // Builds one object with everything below it. The order matters: the object or template copy
  // first, then its parent, its own keys, components, children and last the overrides, which may
  // reach into all of those.
  GameObject& BuildObject(const json& j, GameObject* parent, LoadContext& ctx, bool prototype, int depth) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + codec::Describe(j));
    if (depth >= SceneLimits::kMaxDepth)
      ctx.Fail("objects nested more than " + std::to_string(SceneLimits::kMaxDepth) +
               " deep through children and templates (the limit of a scene)");
    GameObject* o = nullptr;
    if (j.contains("template")) {
      CheckKeys(j, ctx, {"template", "name", "layer", "tag", "active", "position", "rotation", "scale", "components",
                         "children", "set", "comment"},
                "a template instance");
      if (!j["template"].is_string()) ctx.Fail(ctx.where + "/template", "expected a template file name");
      o = &BuildTemplateFile(j["template"].get<std::string>(), prototype, ctx.where + "/template", ctx, depth);
    } else {
      CheckKeys(j, ctx, {"name", "layer", "tag", "active", "position", "rotation", "scale", "components", "children", "comment"},
                "an object");
      // The placeholder name stays when the JSON has no "name".
      o = &NewObject("GameObject", prototype, ctx);
    }
    if (parent) {
      o->transform().SetParent(&parent->transform(), false);
    }
    ApplyObjectKeys(*o, j, ctx);
    // Applies the object's own active flag once more now that it has a parent, also when the JSON
    // has no "active" key.
    if (parent) o->InitActive(o->ActiveSelf());
    std::string base = ctx.where;
    if (j.contains("components")) {
      ctx.where = base + "/components";
      AddComponents(*o, j["components"], ctx);
    }
    if (j.contains("children")) {
      const json& children = j["children"];
      if (!children.is_array()) ctx.Fail(base + "/children", "expected an array of objects");
      for (size_t i = 0; i < children.size(); ++i) {
        ctx.where = base + "/children/" + std::to_string(i);
        BuildObject(children[i], o, ctx, prototype, depth + 1);
      }
    }
    // Only a template instance gets this far with a "set" key, since CheckKeys refuses it on a
    // plain object. The template's deferred references are in ctx by now, so ReadField can drop
    // those that an override replaces.
    if (j.contains("set")) ApplySets(*o, j["set"], base + "/set", ctx);
    ctx.where = base;
    return *o;
  }

  // Each entry overwrites one field of one component, on the instance's root or on a descendant
  // found by path. Entries apply in list order, so the last one for a field wins.
  void ApplySets(GameObject& root, const json& sets, const std::string& base, LoadContext& ctx) {
    if (!sets.is_array()) ctx.Fail(base, "expected an array of {\"path\", \"type\", \"field\", \"value\"}");
    for (size_t i = 0; i < sets.size(); ++i) {
      ctx.where = base + "/" + std::to_string(i);
      const json& s = sets[i];
      CheckKeys(s, ctx, {"path", "type", "field", "value"}, "a field override");
      for (const char* key : {"type", "field"})
        if (!s.contains(key) || !s[key].is_string()) ctx.Fail(std::string("an override needs \"") + key + "\" as a string");
      if (!s.contains("value")) ctx.Fail("an override needs \"value\"");
      // Without a path the override falls on the root of the instance, the same as "." or an empty
      // path.
      std::string path = s.contains("path") && s["path"].is_string() ? s["path"].get<std::string>() : ".";
      GameObject* target = &root;
      if (path != "." && !path.empty()) {
        Transform* t = root.transform().Find(path);
        if (!t) ctx.Fail(ctx.where + "/path", "no object \"" + path + "\" inside the template");
        target = &t->gameObject();
      }
      std::string type = s["type"].get<std::string>();
      const ComponentTypeInfo* info = engine_.registry().Find(type);
      if (!info) ctx.Fail(ctx.where + "/type", "unknown component type \"" + type + "\"");
      Object* found = info->findOn(*target);
      // The cast gives null for a null pointer too, so the check below covers both a missing
      // component and an object that is not one.
      auto* c = dynamic_cast<Component*>(found);
      if (!c) ctx.Fail(ctx.where + "/type", "\"" + target->Path() + "\" has no component \"" + type + "\"");
      const FieldInfo* f = info->FindField(s["field"].get<std::string>());
      if (!f) ctx.Fail(ctx.where + "/field", "\"" + type + "\" has no field \"" + s["field"].get<std::string>() + "\"");
      // Makes the codec's errors read like "/objects/0/set/1/value". The next pass rebuilds the
      // place from base.
      ctx.where += "/value";
      ReadField(*c, *f, s["value"], ctx);
    }
  }

  Engine& engine_;
  Scene& scene_;
  std::string assetsDir_;
  bool standalone_ = false;
  std::vector<std::string> stack_;  // templates being built, outermost first
  // Keyed by file name; the scene owns the objects. An entry is added once its build has
  // succeeded.
  std::map<std::string, GameObject*> prototypes_;
  // Builds hold references to these documents while nested templates add more, which a std::map
  // allows because inserting does not move its elements.
  std::map<std::string, json> documents_;
  std::unordered_map<std::string, std::vector<GameObject*>> roots_;
  // No real count equals this value, so the first look-up builds the index.
  size_t indexedObjects_ = static_cast<size_t>(-1);
  int objectCount_ = 0;
};

}  // namespace

SceneLoader::SceneLoader(Engine& engine, std::string assetsDir) : engine_(engine), assetsDir_(std::move(assetsDir)) {}

json SceneLoader::ReadJsonFile(const std::string& path, const std::string& displayName) {
  // The qualifier is needed: without it the call would find this member again and recurse.
  return engine::ReadJsonFile(path, displayName);
}

// A new Builder for each call starts the object count and the caches afresh, so a template file
// changed between loads is read again.
void SceneLoader::Build(Scene& scene, const json& doc, const std::string& fileName) {
  Builder b(engine_, scene, assetsDir_);
  b.BuildScene(doc, fileName);
}

// Wraps the template in a scene with a single object that uses it, so it takes the same path as in
// a real scene. The wrapper carries the template's own name as its file in errors.
void SceneLoader::BuildTemplate(Scene& scene, const std::string& templateFile) {
  Builder b(engine_, scene, assetsDir_);
  json doc = {{"objects", json::array({{{"template", templateFile}}})}};
  b.BuildScene(doc, templateFile, true);
}

// Builds the listed scenes, then other scenes in the folder, then each template on its own, and
// returns at most one error per file, because the first one ends that file's build. An empty
// result means that no SceneError was raised.
std::vector<std::string> SceneLoader::CheckAll(Engine& engine, const std::string& assetsDir) {
  std::vector<std::string> errors;
  std::vector<std::string> files;
  try {
    json build = ReadJsonFile((std::filesystem::path(assetsDir) / "build.json").string(), "build.json");
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
      throw SceneError("build.json", "/scenes", "expected an array of scene files");
    for (size_t i = 0; i < build["scenes"].size(); ++i) {
      if (!build["scenes"][i].is_string())
        throw SceneError("build.json", "/scenes/" + std::to_string(i), "expected a scene file name");
      files.push_back(build["scenes"][i].get<std::string>());
    }
    if (files.empty()) throw SceneError("build.json", "/scenes", "the build list is empty: it needs the launch scene at least");
  } catch (const SceneError& e) {
    errors.push_back(e.what());
    // Without a usable build list there is nothing to compare the folder against, so this error is
    // returned alone.
    return errors;
  }
  // Scene files of the assets folder outside the build list (demos) are checked too.
  std::filesystem::path sceneDir = std::filesystem::path(assetsDir) / "scenes";
  if (std::filesystem::is_directory(sceneDir)) {
    std::vector<std::string> extra;
    for (auto& entry : std::filesystem::recursive_directory_iterator(sceneDir)) {
      if (entry.path().extension() != ".json") continue;
      // The generic form uses forward slashes on every platform, so "scenes/demo.json" compares
      // equal to the same entry in the build list.
      std::string name = std::filesystem::relative(entry.path(), assetsDir).generic_string();
      if (std::find(files.begin(), files.end(), name) == files.end()) extra.push_back(name);
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(extra.begin(), extra.end());
    files.insert(files.end(), extra.begin(), extra.end());
  }
  for (const std::string& f : files) {
    try {
      // Each file gets its own scene and loader, so a build that stops halfway leaves nothing for
      // the next one.
      Scene scene("check", -1, f);
      json doc = ReadJsonFile((std::filesystem::path(assetsDir) / f).string(), f);
      SceneLoader(engine, assetsDir).Build(scene, doc, f);
    } catch (const SceneError& e) {
      errors.push_back(e.what());
    }
  }
  // Templates are built alone even when no scene uses them, which finds errors the scene checks
  // cannot reach.
  std::filesystem::path templates = std::filesystem::path(assetsDir) / "templates";
  if (std::filesystem::is_directory(templates)) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::recursive_directory_iterator(templates))
      if (entry.path().extension() == ".json")
        names.push_back(std::filesystem::relative(entry.path(), assetsDir).generic_string());
    std::sort(names.begin(), names.end());
    for (const std::string& t : names) {
      try {
        Scene scene("check", -1, t);
        SceneLoader(engine, assetsDir).BuildTemplate(scene, t);
      } catch (const SceneError& e) {
        errors.push_back(e.what());
      }
    }
  }
  return errors;
}

}  // namespace engine
