// FieldCodec<T>: how a serialised field of type T is read from a scene file, written back in the
// same form (Write, where the type has one: field_writer.h), and copied when its object is copied.
// Scene files write:
//   bool, numbers, strings; vectors as [x, y(, z)]; rotations as {"euler": [x, y, z]} (degrees)
//   or [x, y, z, w]; colours as [r, g, b(, a)] or "#rrggbb(aa)"; layer sets as an integer mask or
//   {"layers": [8, 9]}; enums by name; lists as arrays;
//   a reference as the object's path ("Player/Body"; "/Player" from the scene root; "." the
//   template's own top object), a component reference the same way (the component of the field's
//   type on that object) or {"object": path, "component": "Type"}; a template as {"template": file};
//   a scene-wired event as a list of {"target": path, "component": "Type", "method": "Name"}, with
//   "arg": value for a method of one parameter or "args": [a, b, ..] for any number, where component
//   "GameObject" names the object itself (see method_info.h for how overloads are chosen).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/keys/key_code.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/load_context.h"

namespace engine {

// Enums are read by name: specialise EnumNames<E> with a static Values() list of {name, value}.
template <class E>
struct EnumNames;

namespace codec {
std::string Describe(const nlohmann::json& j);  // "a string", "an array of 2", ...
float ReadFloat(const nlohmann::json& j, LoadContext& ctx);
// A number whose magnitude is at most limit (a value that would become infinite in its field is
// an error, not +inf).
double ReadFinite(const nlohmann::json& j, LoadContext& ctx, double limit);
void ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int n, int minimum);
Quaternion ReadRotation(const nlohmann::json& j, LoadContext& ctx);
Color ReadColor(const nlohmann::json& j, LoadContext& ctx);
LayerMask ReadLayerMask(const nlohmann::json& j, LoadContext& ctx);
KeyCode ReadKeyCode(const nlohmann::json& j, LoadContext& ctx);
// Reads a reference and resolves it after the scene exists. find maps the object to the target.
void ReadReference(const nlohmann::json& j, LoadContext& ctx, const std::string& expectedType,
                   std::function<void(GameObject*, const std::string& componentName)> assign);
// Reads a scene-wired event's listeners; the event passes arguments with these keys and names.
void ReadListeners(SceneEventBase& event, const nlohmann::json& j, LoadContext& ctx,
                   const std::vector<std::type_index>& eventArgs, const std::vector<std::string>& eventArgNames);
void CopyListeners(SceneEventBase& dst, const SceneEventBase& src, const CloneMap& map);
Object* FindComponentByName(GameObject& object, const std::string& typeName);
// " did you mean Box?" for the candidate nearest to name (by edits, any case) when it is near
// enough to be a slip, else "".
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates);
// A file of the assets folder named by a scene (a clip, a texture): a string relative to the
// folder that does not lead out of it ("" for none). "/etc/passwd" and "../x" are errors.
void ReadAssetName(std::string& out, const nlohmann::json& j, LoadContext& ctx);
}  // namespace codec

template <class T, class = void>
struct FieldCodec {
  static constexpr bool kStaticArgument = false;
  static std::string TypeName() { return "a value"; }
  template <class U = T>
  static void Read(U&, const nlohmann::json&, LoadContext&) {
    static_assert(!std::is_same_v<U, U>, "this field type cannot be serialised");
  }
  static void Copy(T& dst, const T& src, const CloneMap&) {
    if constexpr (std::is_copy_assignable_v<T>) dst = src;
  }
  static void Attach(T&, Component&, const std::string&) {}
};

template <class T>
struct PlainCodec {
  static constexpr bool kStaticArgument = true;
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
  static void Attach(T&, Component&, const std::string&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static std::string TypeName() { return "a boolean"; }
  static void Read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected a boolean, got " + codec::Describe(j));
    v = j.get<bool>();
  }
  static void Write(bool v, std::string& out) { out += v ? "true" : "false"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec<T> {
  static std::string TypeName() { return "an integer"; }
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer, got " + codec::Describe(j));
    // get<T> would silently wrap a value outside T (3000000000 into an int, -1 into an unsigned).
    bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      ctx.Fail("expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump());
    v = j.get<T>();
  }
  static void Write(T v, std::string& out) {
    if constexpr (std::is_signed_v<T>) codec::WriteInt(v, out);
    else codec::WriteUnsigned(v, out);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T> {
  static std::string TypeName() { return "a number"; }
  static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + codec::Describe(j));
    if constexpr (std::is_same_v<T, float>)
      v = codec::ReadFloat(j, ctx);
    else
      v = static_cast<T>(codec::ReadFinite(j, ctx, std::numeric_limits<T>::max()));
  }
  static void Write(T v, std::string& out) {
    if constexpr (std::is_same_v<T, float>) codec::WriteFloat(v, out);
    else codec::WriteDouble(static_cast<double>(v), out);
  }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static std::string TypeName() { return "a string"; }
  static void Read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + codec::Describe(j));
    v = j.get<std::string>();
  }
  static void Write(const std::string& v, std::string& out) { codec::WriteString(v, out); }
};

template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
  static std::string TypeName() { return "a 2-vector"; }
  static void Read(Vector2& v, const nlohmann::json& j, LoadContext& ctx) { codec::ReadFloats(j, ctx, &v.x, 2, 2); }
  static void Write(const Vector2& v, std::string& out) { codec::WriteFloats(&v.x, 2, out); }
};

template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
  static std::string TypeName() { return "a 3-vector"; }
  static void Read(Vector3& v, const nlohmann::json& j, LoadContext& ctx) { codec::ReadFloats(j, ctx, &v.x, 3, 3); }
  static void Write(const Vector3& v, std::string& out) { codec::WriteFloats(&v.x, 3, out); }
};

template <>
struct FieldCodec<Quaternion> : PlainCodec<Quaternion> {
  static std::string TypeName() { return "a rotation"; }
  static void Read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) { v = codec::ReadRotation(j, ctx); }
  // As [x, y, z, w]: exact, where Euler angles would round.
  static void Write(const Quaternion& v, std::string& out) {
    const float q[4] = {v.x, v.y, v.z, v.w};
    codec::WriteFloats(q, 4, out);
  }
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static std::string TypeName() { return "a colour"; }
  static void Read(Color& v, const nlohmann::json& j, LoadContext& ctx) { v = codec::ReadColor(j, ctx); }
  // As [r, g, b, a]: exact, where "#rrggbbaa" would round.
  static void Write(const Color& v, std::string& out) { codec::WriteFloats(&v.r, 4, out); }
};

template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
  static std::string TypeName() { return "a layer set"; }
  static void Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) { v = codec::ReadLayerMask(j, ctx); }
  static void Write(const LayerMask& v, std::string& out) { codec::WriteUnsigned(v.value, out); }
};

// Keys by any of their names (engine/keys/key_code.h): "Space", "UpArrow", "A", "Alpha1", "F1",
// "LeftShift" (any case), the input timeline's ("space", "up", "1"); "None" for no key.
template <>
struct FieldCodec<KeyCode> : PlainCodec<KeyCode> {
  static std::string TypeName() { return "a key"; }
  static void Read(KeyCode& v, const nlohmann::json& j, LoadContext& ctx) { v = codec::ReadKeyCode(j, ctx); }
  static void Write(KeyCode v, std::string& out) { codec::WriteString(KeySceneName(v), out); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, KeyCode>>> : PlainCodec<E> {
  static std::string TypeName() { return "a name"; }
  static void Read(E& v, const nlohmann::json& j, LoadContext& ctx) {
    std::string names;
    std::vector<std::string> all;
    for (auto& [name, value] : EnumNames<E>::Values()) {
      if (j.is_string() && j.get<std::string>() == name) {
        v = value;
        return;
      }
      names += (names.empty() ? "" : ", ") + std::string(name);
      all.emplace_back(name);
    }
    const std::string hint = j.is_string() ? codec::DidYouMean(j.get<std::string>(), all) : "";
    ctx.Fail("got " + (j.is_string() ? "\"" + j.get<std::string>() + "\"" : codec::Describe(j)) + "," + hint +
             (hint.empty() ? " expected" : " (expected") + " one of " + names + (hint.empty() ? "" : ")"));
  }
  static void Write(E v, std::string& out) {
    for (auto& [name, value] : EnumNames<E>::Values())
      if (value == v) return codec::WriteString(name, out);
    codec::WriteInt(static_cast<std::int64_t>(v), out);  // a value no name stands for
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kStaticArgument = false;
  static std::string TypeName() { return "a list"; }
  static void Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + codec::Describe(j));
    v.clear();
    v.resize(j.size());
    std::string base = ctx.where;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.where = base + "/" + std::to_string(i);
      FieldCodec<T>::Read(v[i], j[i], ctx);
    }
    ctx.where = base;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], map);
  }
  template <class U = T>
    requires requires(const U& u, std::string& o) { FieldCodec<U>::Write(u, o); }
  static void Write(const std::vector<T>& v, std::string& out) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      FieldCodec<T>::Write(v[i], out);
    }
    out += ']';
  }
  static void Attach(std::vector<T>&, Component&, const std::string&) {}
};

// A plain struct of serialisable fields describes them once, beside its own declaration:
//
//   struct Health {
//     float capacity = 100;
//     static void Describe(StructFields<Health>& s) { s.Field("capacity", &Health::capacity).Field("amount", &Health::amount); }
//   };
//
// and any component may then hold one as a field. A scene file gives it as an object of those keys;
// a key left out keeps the struct's initial value, an unknown key is an error. It is copied field by
// field (references inside a copied hierarchy point into the copy); members it does not describe
// keep their initial values in a copy.
template <class S>
class StructFields {
 public:
  struct Entry {
    std::string name;
    std::function<void(S&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(S&, const S&, const CloneMap&)> copy;
    std::function<void(S&, Component&, const std::string&)> attach;
    std::function<void(const S&, std::string&)> write;  // empty for kinds a file cannot show
  };
  template <class C, class M>
  StructFields& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, S>, "the field belongs to another struct");
    entries_.push_back({std::move(name),
                        [member](S& s, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<M>::Read(s.*member, j, ctx); },
                        [member](S& d, const S& src, const CloneMap& map) { FieldCodec<M>::Copy(d.*member, src.*member, map); },
                        [member](S& s, Component& owner, const std::string& name) { FieldCodec<M>::Attach(s.*member, owner, name); },
                        nullptr});
    if constexpr (requires(const M& m, std::string& o) { FieldCodec<M>::Write(m, o); })
      entries_.back().write = [member](const S& s, std::string& out) { FieldCodec<M>::Write(s.*member, out); };
    return *this;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <class S>
concept DescribedStruct = requires(StructFields<S>& f) { S::Describe(f); };

template <class S>
struct FieldCodec<S, std::enable_if_t<DescribedStruct<S>>> {
  static constexpr bool kStaticArgument = true;
  static std::string TypeName() { return "a record of fields"; }
  static void Read(S& v, const nlohmann::json& j, LoadContext& ctx) {
    StructFields<S> fields = Fields();
    if (!j.is_object()) ctx.Fail("expected an object of fields {\"name\": value, ..}, got " + codec::Describe(j));
    const std::string base = ctx.where;
    for (auto& [key, value] : j.items()) {
      const typename StructFields<S>::Entry* entry = nullptr;
      std::string known;
      for (auto& e : fields.entries()) {
        if (e.name == key) entry = &e;
        known += (known.empty() ? "" : ", ") + e.name;
      }
      if (!entry) ctx.Fail("unknown key \"" + key + "\" (the fields are: " + known + ")");
      ctx.where = base + "/" + key;
      entry->read(v, value, ctx);
      ctx.where = base;
    }
  }
  static void Copy(S& dst, const S& src, const CloneMap& map) {
    const StructFields<S> fields = Fields();
    for (auto& e : fields.entries()) e.copy(dst, src, map);
  }
  // The fields that have a written form, as an object.
  static void Write(const S& v, std::string& out) {
    const StructFields<S> fields = Fields();
    out += '{';
    bool first = true;
    for (auto& e : fields.entries()) {
      if (!e.write) continue;
      if (!first) out += ',';
      first = false;
      codec::WriteString(e.name, out);
      out += ':';
      e.write(v, out);
    }
    out += '}';
  }
  static void Attach(S& v, Component& owner, const std::string& name) {
    const StructFields<S> fields = Fields();
    for (auto& e : fields.entries()) e.attach(v, owner, name + "." + e.name);
  }

 private:
  static StructFields<S> Fields() {
    StructFields<S> f;
    S::Describe(f);
    return f;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kStaticArgument = true;
  static std::string TypeName() { return "a reference"; }
  static void Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    Ref<T>* slot = &v;
    std::string where = ctx.where;
    const std::string file = ctx.file;
    codec::ReadReference(j, ctx, TypeName(), [slot, where, file](GameObject* o, const std::string& comp) {
      if constexpr (std::is_same_v<T, GameObject>) {
        slot->Reset(o);
      } else {
        T* found = nullptr;
        if (!comp.empty()) {
          found = dynamic_cast<T*>(codec::FindComponentByName(*o, comp));
          if (!found) throw SceneError(file, where, "\"" + o->Path() + "\" has no component \"" + comp + "\" of the field's type");
        } else {
          found = o->GetComponent<T>();
          if (!found) throw SceneError(file, where, "\"" + o->Path() + "\" has no component of the field's type");
        }
        slot->Reset(found);
      }
    });
  }
  // The target's object path, as a scene file names it; null when absent.
  template <class U = T>
    requires std::is_same_v<U, GameObject> || requires(const U* u) { u->gameObject(); }
  static void Write(const Ref<T>& v, std::string& out) {
    const T* target = v.Get();
    if constexpr (std::is_same_v<T, GameObject>) codec::WritePath(target, out);
    else codec::WritePath(target ? &target->gameObject() : nullptr, out);
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    T* target = src.Get();
    if (target) {
      if (Object* mapped = map.Find(target)) {
        dst.Reset(static_cast<T*>(mapped));
        return;
      }
    }
    dst = src;
  }
  static void Attach(Ref<T>&, Component&, const std::string&) {}
};

class Collider;
class Collision;

// The name of an argument type in messages ("a collider"). Values go by their codec's name.
template <class T>
struct ArgTypeName {
  static std::string Get() {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
      return "a scene object";
    else if constexpr (std::is_same_v<T, Collider>)
      return "a collider";
    else if constexpr (std::is_same_v<T, Collision>)
      return "a contact";
    else if constexpr (event_args::kIsSceneThing<T>)
      return "a component";
    else
      return FieldCodec<T>::TypeName();
  }
};
template <class A>
std::string EventArgTypeName() {
  using Arg = EventArg<A>;
  if constexpr (Arg::kIsObject)
    return ArgTypeName<typename Arg::Thing>::Get();
  else
    return ArgTypeName<typename Arg::Plain>::Get();
}

template <class... Args>
struct FieldCodec<SceneEvent<Args...>> {
  using Event = SceneEvent<Args...>;
  static constexpr bool kStaticArgument = false;
  static std::string TypeName() { return "a list of listeners"; }
  static void Read(Event& e, const nlohmann::json& j, LoadContext& ctx) {
    codec::ReadListeners(e, j, ctx, Event::ArgumentKeys(), {EventArgTypeName<Args>()...});
  }
  static void Copy(Event& dst, const Event& src, const CloneMap& map) { codec::CopyListeners(dst, src, map); }
  static void Attach(Event& e, Component& owner, const std::string& name) { e.SetOwner(&owner, name); }
};

}  // namespace engine
