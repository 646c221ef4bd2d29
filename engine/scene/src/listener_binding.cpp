// The field codec of scene-wired events: a listener list read from a scene file, each listener
// bound to the overload of its method that it calls, and copied with its hierarchy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"

namespace engine::codec {

namespace {

// Builds "a, b" from {"a", "b"}: the separator goes in only once s holds text, and an empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (auto& p : parts) s += (s.empty() ? "" : ", ") + p;
  return s;
}

std::string OverloadList(const std::vector<const MethodInfo*>& overloads) {
  std::vector<std::string> s;
  for (auto* m : overloads) s.push_back(m->Signature());
  return Join(s);
}

// Picks the overload a listener with static arguments calls: the first with as many parameters
// that reads them. What a failed reading left to resolve is forgotten.
const MethodInfo* ChooseWithArguments(const std::vector<const MethodInfo*>& overloads, const StaticArgValues& values,
                                      const std::string& call, LoadContext& ctx, std::shared_ptr<const void>& bound) {
  std::vector<const MethodInfo*> sized;
  for (auto* m : overloads)
    if (m->params.size() == values.size()) sized.push_back(m);
  if (sized.empty())
    ctx.Fail(call + " takes no " + std::to_string(values.size()) + " argument" + (values.size() == 1 ? "" : "s") +
             " (it is " + OverloadList(overloads) + ")");
  // Each pass of the loop below returns or leaves an error here, and sized is not empty, so
  // firstError is set whenever the loop runs to its end.
  std::optional<SceneError> firstError;
  for (auto* m : sized) {
    if (!m->decode) {
      if (!firstError)
        firstError.emplace(ctx.file, ctx.where, call + " takes " + m->Signature() + ", which a scene file cannot give");
      continue;
    }
    // A decode may queue resolvers and move ctx.where before it throws. With 5 entries queued
    // before and 7 at the failure, the resize in the catch cuts back to 5, so the next overload
    // starts from the same state.
    const size_t deferred = ctx.deferred.size();
    const std::string where = ctx.where;
    try {
      bound = m->decode(values, ctx);
      return m;
    } catch (const SceneError& e) {
      ctx.deferred.resize(deferred);
      ctx.where = where;
      if (!firstError) firstError.emplace(e);
    }
  }
  // With one candidate its own error goes out unchanged, keeping the place it names; with several,
  // the first one's text is quoted in a summary.
  if (sized.size() == 1) throw *firstError;
  ctx.Fail(call + ": no overload reads these arguments (it is " + OverloadList(sized) + "; " + firstError->what() +
           ")");
}

// Picks the overload a listener without static arguments calls: the one taking what the event
// passes, else the one taking nothing.
const MethodInfo* ChooseForEvent(const std::vector<const MethodInfo*>& overloads,
                                 const std::vector<std::type_index>& eventArgs,
                                 const std::vector<std::string>& eventArgNames, const std::string& call,
                                 LoadContext& ctx) {
  // A match on the event's arguments returns at once, so it wins over a parameterless overload
  // seen earlier. An event that passes nothing can match only this fallback.
  const MethodInfo* none = nullptr;
  for (auto* m : overloads) {
    if (!eventArgs.empty() && m->TakesArguments(eventArgs)) return m;
    if (m->params.empty() && !none) none = m;
  }
  if (none) return none;
  std::string passes = eventArgs.empty() ? std::string("nothing") : Join(eventArgNames);
  std::string takes;
  if (overloads.size() == 1) {
    std::vector<std::string> names;
    for (auto& p : overloads[0]->params) names.push_back(p.typeName);
    takes = Join(names);
  } else {
    takes = "one of " + OverloadList(overloads);
  }
  ctx.Fail(call + " takes " + takes + " but the event passes " + passes +
           ": give a static \"arg\" (or \"args\": [..])");
}

}  // namespace

// Checks each entry and picks its overload while reading, but leaves the target to a deferred
// step, since the object may not be built yet. The resolver holds event by reference, so the event
// must stay in place until the deferred steps have run.
void ReadListeners(SceneEventBase& event, const nlohmann::json& j, LoadContext& ctx,
                   const std::vector<std::type_index>& eventArgs, const std::vector<std::string>& eventArgNames) {
  if (!j.is_array()) ctx.Fail("expected a list of listeners, got " + Describe(j));
  // Clearing makes a second reading of the same field, as by a "set" override, replace the list
  // instead of adding to it.
  event.ClearPersistentListeners();
  std::string base = ctx.where;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.where = base + "/" + std::to_string(i);
    const auto& l = j[i];
    if (!l.is_object()) ctx.Fail("expected a listener {\"target\", \"component\", \"method\"}, got " + Describe(l));
    for (auto& [k, v] : l.items())
      if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "args")
        ctx.Fail("unknown key \"" + k + "\" in a listener");
    for (const char* key : {"target", "component", "method"})
      if (!l.contains(key) || !l[key].is_string())
        ctx.Fail(std::string("a listener needs \"") + key + "\" as a string");
    if (l.contains("arg") && l.contains("args")) ctx.Fail("a listener gives \"arg\" or \"args\", not both");
    std::string path = l["target"].get<std::string>();
    std::string typeName = l["component"].get<std::string>();
    std::string methodName = l["method"].get<std::string>();
    const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
    if (!info) ctx.Fail("unknown component type \"" + typeName + "\"");
    std::vector<const MethodInfo*> overloads = info->Overloads(methodName);
    if (overloads.empty()) {
      std::string known;
      for (auto& m : info->methods)
        if (known.find(m.name) == std::string::npos) known += (known.empty() ? "" : ", ") + m.name;
      ctx.Fail("\"" + typeName + "\" has no method \"" + methodName + "\"" +
               (known.empty() ? "" : " (it has: " + known + ")"));
    }
    const std::string call = "\"" + typeName + "." + methodName + "\"";
    std::shared_ptr<const void> staticArgs;
    const MethodInfo* method = nullptr;
    // An empty "args" list still goes the static way: it has no values, so just the overloads
    // without parameters are considered, whatever the event passes.
    if (l.contains("arg") || l.contains("args")) {
      StaticArgValues values;
      if (l.contains("arg")) {
        values.push_back({&l["arg"], ctx.where + "/arg"});
      } else {
        if (!l["args"].is_array())
          ctx.Fail(ctx.where + "/args", "expected a list of arguments, got " + Describe(l["args"]));
        for (size_t a = 0; a < l["args"].size(); ++a)
          values.push_back({&l["args"][a], ctx.where + "/args/" + std::to_string(a)});
      }
      method = ChooseWithArguments(overloads, values, call, ctx, staticArgs);
    } else {
      method = ChooseForEvent(overloads, eventArgs, eventArgNames, call, ctx);
    }
    // A template checked on its own has no scene around it, so a path from the scene root, such as
    // "/Door", cannot be found. Component, method and arguments have been checked by now; just the
    // target is skipped.
    if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') continue;
    // The loop moves ctx on before the resolver runs, so it takes copies. The copy of findObject
    // also keeps a template's paths relative to that template.
    std::string where = ctx.where, file = ctx.file;
    auto find = ctx.findObject;
    ctx.Defer([=, &event] {
      GameObject* o = find(path);
      if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
      Object* target = info->findOn(*o);
      if (!target) throw SceneError(file, where, "\"" + o->Path() + "\" has no component \"" + typeName + "\"");
      ListenerSpec listener;
      listener.target.Reset(target);
      // Path "Hall/Door" with type "Lamp" and method "Toggle" gives "Hall/Door:Lamp.Toggle".
      listener.targetName = path + ":" + typeName + "." + methodName;
      listener.method = method;
      listener.staticArgs = staticArgs;
      event.AddPersistentListener(std::move(listener));
    });
  }
  ctx.where = base;
}

// What dst held is replaced, not merged. It is emptied before src is read, so the two must be
// different events.
void CopyListeners(SceneEventBase& dst, const SceneEventBase& src, const CloneMap& map) {
  dst.ClearPersistentListeners();
  for (const ListenerSpec& l : src.PersistentListeners()) {
    ListenerSpec copy = l;
    // A target outside the copied hierarchy has no entry in map and stays the source's, so the
    // copy still calls the same outside object.
    if (Object* t = l.target.Get())
      if (Object* mapped = map.Find(t)) copy.target.Reset(mapped);
    // A static reference into the copied hierarchy points into the copy, as a field's would.
    if (l.staticArgs && l.method->copyBound) copy.staticArgs = l.method->copyBound(l.staticArgs.get(), map);
    dst.AddPersistentListener(std::move(copy));
  }
}

}  // namespace engine::codec
