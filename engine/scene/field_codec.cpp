/*
 * Turns the JSON values of a scene file into engine values and rejects what does not fit, with a
 * message that says what was expected and found. Plain values are read at once. References and
 * listeners are checked for shape at once, but their target objects are looked up in a step handed
 * to ctx.Defer, when the path can be resolved. ctx.where holds the place in the file being read:
 * code that goes deeper extends it and puts it back. The readers count on ctx.Fail not returning.
 */
#include "engine/scene/field_codec.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/scene/component_registry.h"

namespace engine::codec {

// Words for error messages, with the length for arrays, since a wrong count is a common reason to
// be refused: "an array of 2".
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
  // Written as a negated comparison so that NaN, which compares false with everything, fails as
  // well.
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
  // The bound is the midpoint between the largest float, 2^128 - 2^104, and 2^128. Anything below
  // it rounds to the largest float, while the midpoint itself would round to infinity, hence the
  // strict comparison. copysign keeps negative values negative.
  if (std::fabs(d) > kMax && std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103))
    return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(ReadFinite(j, ctx, kMax));
}
}  // namespace

float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
  return ReadFiniteFloat(j, ctx);
}

// Fills up to n floats at out. The array form needs between minimum and n numbers; the object form
// may name any subset. Whatever is not given keeps the value already in out, so callers set their
// defaults first.
void ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int n, int minimum) {
  // Only four component names exist, so longer vectors must be arrays.
  if (j.is_object() && n <= 4) {
    static const char* names[] = {"x", "y", "z", "w"};
    for (auto& [k, v] : j.items()) {
      bool known = false;
      // Only the first n names count: "z" is an unknown key in a 2-vector.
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
    // Adds the index so that an error in the third number points at ".../2".
    ctx.where += "/" + std::to_string(i);
    out[i] = ReadFiniteFloat(j[i], ctx);
    ctx.where = w;
  }
}

Quaternion ReadRotation(const nlohmann::json& j, LoadContext& ctx) {
  // An extra key beside "euler" is not ignored: it falls through to the error at the end.
  if (j.is_object() && j.contains("euler") && j.size() == 1) {
    Vector3 e;
    // Writes through the address of x, so x, y and z must lie next to each other in the struct;
    // the quaternion below relies on the same layout.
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
    // Hand-written values need not have unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    return q.Normalized();
  }
  ctx.Fail("expected a rotation: [x, y, z] Euler degrees, {\"euler\": [x, y, z]} or [x, y, z, w], got " + Describe(j));
}

Color ReadColor(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Alpha starts at 255, so "#rrggbb" is opaque.
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // sscanf's %x would take a sign or spaces ("#-1-1-1"): every character must be a hex digit.
    bool hex = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (hex && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      n = s.size() == 7 ? std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b)
                        : std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    }
    // n stays 0 when the text was refused above, so one test covers bad digits, a missing # and a
    // wrong length. "#ff8000" scans 3 values and gives about (1, 0.5, 0, 1).
    if (n != (s.size() == 9 ? 4 : 3)) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color c;
  float v[4] = {1, 1, 1, 1};
  // Checked before ReadFloats, which would otherwise accept an object with x, y, z and w as a
  // colour.
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + Describe(j));
  // With three numbers v[3] keeps its 1, so the colour is opaque.
  ReadFloats(j, ctx, v, 4, 3);
  c = {v[0], v[1], v[2], v[3]};
  return c;
}

LayerMask ReadLayerMask(const nlohmann::json& j, LoadContext& ctx) {
  // Keeps the low 32 bits, so -1 selects all 32 layers.
  if (j.is_number_integer()) return LayerMask(static_cast<std::uint32_t>(j.get<std::int64_t>()));
  if (j.is_object() && j.size() == 1 && j.contains("layers") && j["layers"].is_array()) {
    LayerMask m;
    for (auto& l : j["layers"]) {
      // The range check also protects the shift below, which is undefined from 32 up.
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
        ctx.Fail("expected layer numbers 0..31 in \"layers\", got " + (l.is_number_integer() ? l.dump() : Describe(l)));
      // Layers 0 and 3 give 1 | 8 = 9; a repeated layer changes nothing. The unsigned 1 keeps
      // layer 31 out of the sign bit.
      m.value |= 1u << l.get<int>();
    }
    return m;
  }
  ctx.Fail("expected a layer set: an integer mask or {\"layers\": [..]}, got " + Describe(j));
}

// Hands the referenced object to assign, with a component type name that is empty unless the
// object form gives one. expectedType only words the error message.
void ReadReference(const nlohmann::json& j, LoadContext& ctx, const std::string& expectedType,
                   std::function<void(GameObject*, const std::string&)> assign) {
  std::string path, component;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("template")) {
    if (j.size() != 1 || !j["template"].is_string()) ctx.Fail("expected {\"template\": \"file\"}");
    // A template is loaded and assigned right here, since it does not depend on the objects of the
    // scene being read.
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
  // In a template loaded on its own, a path from the root is skipped after its shape was checked:
  // assign is not called and the field keeps its value.
  if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') return;
  // Copied because ctx.where moves on as reading continues; the deferred step needs the place
  // where this reference was written for its error.
  std::string where = ctx.where, file = ctx.file;
  auto find = ctx.findObject;
  ctx.Defer([=] {
    GameObject* o = find(path);
    if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
    assign(o, component);
  });
}

// Null means either that no such type is registered or that the object has no such component.
Object* FindComponentByName(GameObject& object, const std::string& typeName) {
  const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
  if (!info) return nullptr;
  return info->findOn(object);
}

// Replaces the event's listeners with those in the list. Type, method and argument mistakes are
// reported while reading; a missing object or component can only show in the deferred step.
// eventArg is the type the event passes, or empty if it passes nothing.
void ReadListeners(SceneEventBase& event, const nlohmann::json& j, LoadContext& ctx,
                   std::optional<std::type_index> eventArg, const std::string& eventArgName) {
  if (!j.is_array()) ctx.Fail("expected a list of listeners, got " + Describe(j));
  event.ClearPersistentListeners();
  std::string base = ctx.where;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.where = base + "/" + std::to_string(i);
    const auto& l = j[i];
    if (!l.is_object()) ctx.Fail("expected a listener {\"target\", \"component\", \"method\"}, got " + Describe(l));
    for (auto& [k, v] : l.items())
      if (k != "target" && k != "component" && k != "method" && k != "arg")
        ctx.Fail("unknown key \"" + k + "\" in a listener");
    for (const char* key : {"target", "component", "method"})
      if (!l.contains(key) || !l[key].is_string()) ctx.Fail(std::string("a listener needs \"") + key + "\" as a string");
    std::string path = l["target"].get<std::string>();
    std::string typeName = l["component"].get<std::string>();
    std::string methodName = l["method"].get<std::string>();
    const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
    if (!info) ctx.Fail("unknown component type \"" + typeName + "\"");
    const MethodInfo* method = info->FindMethod(methodName);
    if (!method) {
      std::string known;
      // Lists the methods the type does have, so that a misspelt name is easy to correct.
      for (auto& m : info->methods) known += (known.empty() ? "" : ", ") + m.name;
      ctx.Fail("\"" + typeName + "\" has no method \"" + methodName + "\"" + (known.empty() ? "" : " (it has: " + known + ")"));
    }
    std::shared_ptr<const void> staticArg;
    // A static "arg" takes the place of whatever the event passes, so the types need not agree.
    // Without one, a method with a parameter needs exactly the event's type: an int event cannot
    // drive a bool method. A method without a parameter fits any event.
    if (l.contains("arg")) {
      if (!method->param) ctx.Fail("\"" + typeName + "." + methodName + "\" takes no argument");
      if (!method->decode)
        ctx.Fail("\"" + typeName + "." + methodName + "\" takes " + method->paramTypeName + ", which a scene file cannot give");
      std::string w = ctx.where;
      ctx.where += "/arg";
      staticArg = method->decode(l["arg"], ctx);
      ctx.where = w;
    } else if (method->param && (!eventArg || *eventArg != *method->param)) {
      ctx.Fail("\"" + typeName + "." + methodName + "\" takes " + method->paramTypeName + " but the event passes " +
               (eventArg ? eventArgName : std::string("nothing")) + ": give a static \"arg\"");
    }
    // Same rule as in ReadReference: a root path in a standalone template is checked, then left
    // out.
    if (ctx.standaloneTemplate && !path.empty() && path[0] == '/') continue;
    std::string where = ctx.where, file = ctx.file;
    auto find = ctx.findObject;
    // The event is captured by reference, so it must stay at the same address until the deferred
    // steps have run. Everything else is copied, as the loop's locals are gone by then; info and
    // method point into the registry.
    ctx.Defer([=, &event] {
      GameObject* o = find(path);
      if (!o) throw SceneError(file, where, "no object at path \"" + path + "\"");
      Object* target = info->findOn(*o);
      if (!target) throw SceneError(file, where, "\"" + o->Path() + "\" has no component \"" + typeName + "\"");
      ListenerSpec listener;
      listener.target.Reset(target);
      // A readable label, such as "Door:GameObject.SetActive" for the path "Door".
      listener.targetName = path + ":" + typeName + "." + methodName;
      listener.method = method;
      listener.staticArg = staticArg;
      event.AddPersistentListener(std::move(listener));
    });
  }
  ctx.where = base;
}

// Gives a clone's event the listeners of its source. A target that was cloned along is swapped for
// its copy, so the clone calls its own parts; a target outside the cloned set stays shared with
// the source.
void CopyListeners(SceneEventBase& dst, const SceneEventBase& src, const CloneMap& map) {
  dst.ClearPersistentListeners();
  for (const ListenerSpec& l : src.PersistentListeners()) {
    ListenerSpec copy = l;
    // An empty target, or one the map does not know, is copied as it is.
    if (Object* t = l.target.Get())
      if (Object* mapped = map.Find(t)) copy.target.Reset(mapped);
    dst.AddPersistentListener(std::move(copy));
  }
}

}  // namespace engine::codec
