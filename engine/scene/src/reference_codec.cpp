// The field codec of references: an object path, {"object", "component"} or {"template"}, resolved
// once the whole scene exists.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"

namespace engine::codec {

// Takes one of three forms and hands the result to assign with a component name, empty when just
// an object was named. A path is looked up later, because the object it names may come further on
// in the file; a template is assigned before the call returns.
void ReadReference(const nlohmann::json& j, LoadContext& ctx, const std::string& expectedType,
                   std::function<void(GameObject*, const std::string&)> assign) {
  std::string path, component;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("template")) {
    if (j.size() != 1 || !j["template"].is_string()) ctx.Fail("expected {\"template\": \"file\"}");
    GameObject& proto = ctx.loadPrototype(j["template"].get<std::string>(), ctx.where + "/template");
    assign(&proto, "");
    return;
  } else if (j.is_object() && j.contains("object")) {
    for (auto& [k, v] : j.items())
      if (k != "object" && k != "component") ctx.Fail("unknown key \"" + k + "\" in a reference");
    if (!j["object"].is_string()) ctx.Fail("expected the object's path as a string");
    path = j["object"].get<std::string>();
    if (j.contains("component")) {
      if (!j["component"].is_string()) ctx.Fail("expected a component type name");
      component = j["component"].get<std::string>();
    }
  } else {
    ctx.Fail("expected " + expectedType +
             ": an object path, {\"object\": path, \"component\": type} or {\"template\": file}, got " + Describe(j));
  }
  // In a template checked alone, a path such as "/Player" has no scene to be found in, so assign
  // is not called and the field keeps its value.
  if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') return;
  std::string where = ctx.where, file = ctx.file;
  auto find = ctx.findObject;
  ctx.Defer([=] {
    GameObject* o = find(path);
    if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
    assign(o, component);
  });
}

// Null means either that the type is not registered or that the object has none of it; the two are
// not told apart.
Object* FindComponentByName(GameObject& object, const std::string& typeName) {
  const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
  if (!info) return nullptr;
  return info->findOn(object);
}

}  // namespace engine::codec
