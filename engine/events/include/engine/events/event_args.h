// EventArg<A>: how one argument travels from a scene-wired event (or a static value in a scene file)
// to a registered method, whatever way each side declares it.
//
// There are two kinds of argument:
//  - values (bool, int, float, Vector3, Collision, strings, ...): the method gets a reference to the
//    event's own value, so a handler may take it by value, by const& or by & as it likes;
//  - scene things (a GameObject, a Transform, any component such as Collider): travel as an
//    Object* and reach the method as it declares them: T&, const T&, T*, Ref<T> or const Ref<T>&.
//    A Transform travels as its GameObject, so a handler taking a Transform accepts a scene object.
//    A handler taking T& that is handed an absent one throws MissingReferenceError (logged).
//
// The event's argument and the method's parameter match when their keys are equal: the value's
// type, or the scene thing's type (exact, no base classes). So SceneEvent<Collider&> reaches
// OnCollisionE(Collider&) and SceneEvent<const Collision&> reaches Shoot(const Collision&) or
// Shoot(Collision), and SceneEvent<GameObject*> reaches CopyPosition(Transform&).
#pragma once

#include <type_traits>
#include <typeindex>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;

namespace event_args {

template <class T>
inline constexpr bool kIsSceneThing = std::is_base_of_v<Object, T> || std::is_same_v<T, Transform>;

// The scene thing a declared type refers to (void when it is a value).
template <class P>
struct Referent {
  using type = std::conditional_t<kIsSceneThing<P>, P, void>;
};
template <class U>
struct Referent<U*> {
  using type = std::conditional_t<kIsSceneThing<std::remove_const_t<U>>, std::remove_const_t<U>, void>;
};
template <class U>
struct Referent<Ref<U>> {
  using type = U;
};

// Transform is reached through its GameObject (a Transform is not an Object of its own).
template <class U>
using Carrier = std::conditional_t<std::is_same_v<U, Transform>, GameObject, U>;

Object* FromTransform(Transform* t);
Transform* ToTransform(Object* gameObject);

}  // namespace event_args

template <class A>
struct EventArg {
  using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
  using Thing = typename event_args::Referent<Plain>::type;
  static constexpr bool kIsObject = !std::is_void_v<Thing>;
  static_assert(!std::is_rvalue_reference_v<A>, "scene-wired methods take their arguments by value or by reference");

  // What the argument is matched by.
  static std::type_index Key() {
    if constexpr (kIsObject)
      return std::type_index(typeid(event_args::Carrier<Thing>));
    else
      return std::type_index(typeid(Plain));
  }
  // What a static argument in a scene file is read into.
  using Stored = std::conditional_t<kIsObject, Ref<event_args::Carrier<std::conditional_t<kIsObject, Thing, Object>>>, Plain>;

  // The passing form: the value's address, or an Object* kept in a slot.
  using Slot = std::conditional_t<kIsObject, Object*, Plain*>;
  static Slot MakeSlot(const Plain& a) {
    if constexpr (!kIsObject) {
      return const_cast<Plain*>(&a);
    } else if constexpr (std::is_pointer_v<Plain>) {
      return a ? Up(const_cast<Thing*>(a)) : nullptr;
    } else if constexpr (requires { a.Get(); }) {
      return a.Get() ? Up(a.Get()) : nullptr;
    } else {
      return Up(const_cast<Thing*>(&a));
    }
  }
  static Slot FromStored(const Stored& s) {
    if constexpr (kIsObject)
      return s.Get();
    else
      return const_cast<Plain*>(&s);
  }
  static void* Address(Slot& s) {
    if constexpr (kIsObject)
      return &s;
    else
      return s;
  }

  // Holds the argument for one call, from its passing form, and hands it over as the method
  // declares it. A value taken by non-const reference is copied first: the event's value (or the
  // scene file's static one) is never changed by a handler.
  struct Holder {
    static constexpr bool kCopies = !kIsObject && std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    std::conditional_t<kCopies, Plain, void*> held;
    explicit Holder(void* p) : held(Init(p)) {}
    decltype(auto) Get() {
      if constexpr (kCopies)
        return (held);
      else
        return Fetch(held);
    }
    static decltype(auto) Init(void* p) {
      if constexpr (kCopies)
        return static_cast<const Plain&>(*static_cast<Plain*>(p));
      else
        return p;
    }
  };

  // The argument as the method declares it, from its passing form.
  static decltype(auto) Fetch(void* p) {
    if constexpr (!kIsObject) {
      return *static_cast<Plain*>(p);  // Plain&: binds to a value, a const& or a &
    } else {
      Object* o = *static_cast<Object**>(p);
      if constexpr (std::is_pointer_v<Plain>) {
        return static_cast<Plain>(o ? Down(o) : nullptr);
      } else if constexpr (!std::is_same_v<Plain, Thing>) {  // Ref<Thing>
        return Ref<Thing>(o ? Down(o) : nullptr);
      } else {
        if (!o) throw MissingReferenceError("a scene-wired call was handed an absent or destroyed object");
        return static_cast<Thing&>(*Down(o));
      }
    }
  }

 private:
  template <class U>
  static Object* Up(U* p) {
    if constexpr (std::is_same_v<U, Transform>)
      return event_args::FromTransform(p);
    else
      return static_cast<Object*>(p);
  }
  static Thing* Down(Object* o) {
    if constexpr (std::is_same_v<Thing, Transform>)
      return event_args::ToTransform(o);
    else
      return static_cast<Thing*>(o);
  }
};

}  // namespace engine
