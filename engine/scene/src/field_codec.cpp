#include "engine/scene/field_codec.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace engine::codec {

std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  const std::string a = lower(name);
  if (a.empty() || a.size() > 64) return "";
  size_t best = std::string::npos;
  const std::string* found = nullptr;
  for (const std::string& candidate : candidates) {
    const std::string b = lower(candidate);
    // Edit distance (insert, delete, change, or swap two neighbours), row by row.
    std::vector<size_t> prev2(b.size() + 1), prev(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], prev2[j - 2] + 1);
      }
      prev2 = prev;
      prev = row;
    }
    if (prev[b.size()] < best) {
      best = prev[b.size()];
      found = &candidate;
    }
  }
  // A slip, not another word: at most a third of the name, and at least one letter in common.
  if (!found || best > std::max<size_t>(1, a.size() / 3)) return "";
  return " did you mean " + *found + "?";
}

void ReadAssetName(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a file name, got " + Describe(j));
  const std::string name = j.get<std::string>();
  if (!name.empty()) {
    const std::filesystem::path p(name);
    bool outside = p.is_absolute() || p.has_root_name() || p.has_root_directory();
    for (const auto& part : p.lexically_normal()) outside = outside || part == "..";
    if (outside) ctx.Fail("\"" + name + "\" leads outside the assets folder: name a file relative to it");
  }
  out = name;
}

std::string Describe(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::array: return "an array of " + std::to_string(j.size());
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

double ReadFinite(const nlohmann::json& j, LoadContext& ctx, double limit) {
  const double d = j.get<double>();
  if (!(std::fabs(d) <= limit)) {
    char text[96];
    std::snprintf(text, sizeof text, "expected a number within +-%.3g, got %g", limit, d);
    ctx.Fail(text);
  }
  return d;
}

namespace {
// A float field: what rounds to a finite float is taken (3.4028235e38, the float maximum written
// in its shortest form, lies a little above it as a double); what would become infinite is not.
float ReadFiniteFloat(const nlohmann::json& j, LoadContext& ctx) {
  constexpr double kMax = std::numeric_limits<float>::max();
  const double d = j.get<double>();
  if (std::fabs(d) > kMax && std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103))
    return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(ReadFinite(j, ctx, kMax));
}
}  // namespace

float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
  return ReadFiniteFloat(j, ctx);
}

void ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int n, int minimum) {
  if (j.is_object() && n <= 4) {
    static const char* names[] = {"x", "y", "z", "w"};
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (int i = 0; i < n; ++i) known |= k == names[i];
      if (!known) ctx.Fail("unknown key \"" + k + "\" in a " + std::to_string(n) + "-vector");
    }
    for (int i = 0; i < n; ++i)
      if (j.contains(names[i])) out[i] = ReadFloat(j[names[i]], ctx);
    return;
  }
  if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > n)
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " + Describe(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Fail("expected numbers in the array, got " + Describe(j[i]) + " at " + std::to_string(i));
    std::string w = ctx.where;
    ctx.where += "/" + std::to_string(i);
    out[i] = ReadFiniteFloat(j[i], ctx);
    ctx.where = w;
  }
}

Quaternion ReadRotation(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object() && j.contains("euler") && j.size() == 1) {
    Vector3 e;
    ReadFloats(j["euler"], ctx, &e.x, 3, 3);
    return Quaternion::Euler(e);
  }
  if (j.is_array() && j.size() == 3) {
    Vector3 e;
    ReadFloats(j, ctx, &e.x, 3, 3);
    return Quaternion::Euler(e);
  }
  if (j.is_array() && j.size() == 4) {
    Quaternion q;
    ReadFloats(j, ctx, &q.x, 4, 4);
    return q.Normalized();
  }
  ctx.Fail("expected a rotation: [x, y, z] Euler degrees, {\"euler\": [x, y, z]} or [x, y, z, w], got " + Describe(j));
}

Color ReadColor(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // sscanf's %x would take a sign or spaces ("#-1-1-1"): every character must be a hex digit.
    bool hex = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (hex && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      n = s.size() == 7 ? std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b)
                        : std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    }
    if (n != (s.size() == 9 ? 4 : 3)) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color c;
  float v[4] = {1, 1, 1, 1};
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + Describe(j));
  ReadFloats(j, ctx, v, 4, 3);
  c = {v[0], v[1], v[2], v[3]};
  return c;
}

LayerMask ReadLayerMask(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number_integer()) return LayerMask(static_cast<std::uint32_t>(j.get<std::int64_t>()));
  if (j.is_object() && j.size() == 1 && j.contains("layers") && j["layers"].is_array()) {
    LayerMask m;
    for (auto& l : j["layers"]) {
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
        ctx.Fail("expected layer numbers 0..31 in \"layers\", got " + (l.is_number_integer() ? l.dump() : Describe(l)));
      m.value |= 1u << l.get<int>();
    }
    return m;
  }
  ctx.Fail("expected a layer set: an integer mask or {\"layers\": [..]}, got " + Describe(j));
}

KeyCode ReadKeyCode(const nlohmann::json& j, LoadContext& ctx) {
  const std::string expected = "expected a key name such as \"Space\", \"UpArrow\", \"A\", \"Alpha1\" or \"F1\", got ";
  if (!j.is_string()) ctx.Fail(expected + Describe(j));
  std::string name = j.get<std::string>();
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "none") return KeyCode::None;
  if (lower == "leftcontrol") return KeyCode::LeftControl;
  if (lower == "rightcontrol") return KeyCode::RightControl;
  if (lower.size() == 6 && lower.rfind("alpha", 0) == 0 && lower[5] >= '0' && lower[5] <= '9') lower = lower.substr(5);
  if (auto key = KeyFromName(lower)) return *key;
  std::vector<std::string> names;
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) names.push_back(KeyCodeName(static_cast<KeyCode>(k)));
  const std::string hint = DidYouMean(name, names);
  ctx.Fail(expected + "\"" + name + "\"" + (hint.empty() ? "" : ";" + hint));
}

std::string KeyCodeName(KeyCode key) {
  const int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return "Alpha" + std::to_string(k - static_cast<int>(KeyCode::Alpha0));
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
  switch (key) {
    case KeyCode::Space: return "Space";
    case KeyCode::Return: return "Return";
    case KeyCode::Escape: return "Escape";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::Tab: return "Tab";
    case KeyCode::UpArrow: return "UpArrow";
    case KeyCode::DownArrow: return "DownArrow";
    case KeyCode::LeftArrow: return "LeftArrow";
    case KeyCode::RightArrow: return "RightArrow";
    case KeyCode::LeftShift: return "LeftShift";
    case KeyCode::RightShift: return "RightShift";
    case KeyCode::LeftControl: return "LeftControl";
    case KeyCode::RightControl: return "RightControl";
    default: return "None";
  }
}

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
    ctx.Fail("expected " + expectedType + ": an object path, {\"object\": path, \"component\": type} or {\"template\": file}, got " +
             Describe(j));
  }
  if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') return;
  std::string where = ctx.where, file = ctx.file;
  auto find = ctx.findObject;
  ctx.Defer([=] {
    GameObject* o = find(path);
    if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
    assign(o, component);
  });
}

Object* FindComponentByName(GameObject& object, const std::string& typeName) {
  const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
  if (!info) return nullptr;
  return info->findOn(object);
}

namespace {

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
    ctx.Fail(call + " takes no " + std::to_string(values.size()) + " argument" + (values.size() == 1 ? "" : "s") + " (it is " +
             OverloadList(overloads) + ")");
  std::optional<SceneError> firstError;
  for (auto* m : sized) {
    if (!m->decode) {
      if (!firstError) firstError.emplace(ctx.file, ctx.where, call + " takes " + m->Signature() + ", which a scene file cannot give");
      continue;
    }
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
  if (sized.size() == 1) throw *firstError;
  ctx.Fail(call + ": no overload reads these arguments (it is " + OverloadList(sized) + "; " + firstError->what() + ")");
}

// Picks the overload a listener without static arguments calls: the one taking what the event
// passes, else the one taking nothing.
const MethodInfo* ChooseForEvent(const std::vector<const MethodInfo*>& overloads, const std::vector<std::type_index>& eventArgs,
                                 const std::vector<std::string>& eventArgNames, const std::string& call, LoadContext& ctx) {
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
  ctx.Fail(call + " takes " + takes +
           " but the event passes " + passes + ": give a static \"arg\" (or \"args\": [..])");
}

}  // namespace

void ReadListeners(SceneEventBase& event, const nlohmann::json& j, LoadContext& ctx,
                   const std::vector<std::type_index>& eventArgs, const std::vector<std::string>& eventArgNames) {
  if (!j.is_array()) ctx.Fail("expected a list of listeners, got " + Describe(j));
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
      if (!l.contains(key) || !l[key].is_string()) ctx.Fail(std::string("a listener needs \"") + key + "\" as a string");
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
      ctx.Fail("\"" + typeName + "\" has no method \"" + methodName + "\"" + (known.empty() ? "" : " (it has: " + known + ")"));
    }
    const std::string call = "\"" + typeName + "." + methodName + "\"";
    std::shared_ptr<const void> staticArgs;
    const MethodInfo* method = nullptr;
    if (l.contains("arg") || l.contains("args")) {
      StaticArgValues values;
      if (l.contains("arg")) {
        values.push_back({&l["arg"], ctx.where + "/arg"});
      } else {
        if (!l["args"].is_array()) ctx.Fail(ctx.where + "/args", "expected a list of arguments, got " + Describe(l["args"]));
        for (size_t a = 0; a < l["args"].size(); ++a) values.push_back({&l["args"][a], ctx.where + "/args/" + std::to_string(a)});
      }
      method = ChooseWithArguments(overloads, values, call, ctx, staticArgs);
    } else {
      method = ChooseForEvent(overloads, eventArgs, eventArgNames, call, ctx);
    }
    if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') continue;
    std::string where = ctx.where, file = ctx.file;
    auto find = ctx.findObject;
    ctx.Defer([=, &event] {
      GameObject* o = find(path);
      if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
      Object* target = info->findOn(*o);
      if (!target) throw SceneError(file, where, "\"" + o->Path() + "\" has no component \"" + typeName + "\"");
      ListenerSpec listener;
      listener.target.Reset(target);
      listener.targetName = path + ":" + typeName + "." + methodName;
      listener.method = method;
      listener.staticArgs = staticArgs;
      event.AddPersistentListener(std::move(listener));
    });
  }
  ctx.where = base;
}

void CopyListeners(SceneEventBase& dst, const SceneEventBase& src, const CloneMap& map) {
  dst.ClearPersistentListeners();
  for (const ListenerSpec& l : src.PersistentListeners()) {
    ListenerSpec copy = l;
    if (Object* t = l.target.Get())
      if (Object* mapped = map.Find(t)) copy.target.Reset(mapped);
    // A static reference into the copied hierarchy points into the copy, as a field's would.
    if (l.staticArgs && l.method->copyBound) copy.staticArgs = l.method->copyBound(l.staticArgs.get(), map);
    dst.AddPersistentListener(std::move(copy));
  }
}

}  // namespace engine::codec
