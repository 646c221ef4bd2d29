// Builds the MethodInfo of a C++ method for the registry: how to call it with arguments in their
// passing form, and how to read its static arguments from a scene file. Any return value is
// dropped; const methods are fine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/events/event_args.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/method_info.h"

namespace engine {

template <class A>
MethodParam MakeMethodParam() {
  return {EventArg<A>::Key(), EventArgTypeName<A>()};
}

// The parts of a function type: R(A...), with or without const and noexcept.
template <class Sig>
struct FunctionParts;
template <class R, class... A>
struct FunctionParts<R(A...)> {
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionParts<R(A...) const> : FunctionParts<R(A...)> {};
template <class R, class... A>
struct FunctionParts<R(A...) noexcept> : FunctionParts<R(A...)> {};
template <class R, class... A>
struct FunctionParts<R(A...) const noexcept> : FunctionParts<R(A...)> {};

namespace method_binder {

template <class... A>
constexpr bool kAllStatic = (FieldCodec<typename EventArg<A>::Stored>::kStaticArgument && ...);

// Fills info.params, info.decode and info.invokeBound for parameters A...; call(target, args) is
// the typed call from passing forms.
template <class... A, class Call>
void Bind(MethodInfo& info, Call call) {
  info.params = {MakeMethodParam<A>()...};
  info.invoke = call;
  if constexpr (kAllStatic<A...>) {
    using Bound = std::tuple<typename EventArg<A>::Stored...>;
    info.decode = [](const StaticArgValues& values, LoadContext& ctx) -> std::shared_ptr<const void> {
      auto bound = std::make_shared<Bound>();
      std::string where = ctx.where;
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((ctx.where = values[I].second,
          FieldCodec<std::tuple_element_t<I, Bound>>::Read(std::get<I>(*bound), *values[I].first, ctx)),
         ...);
      }(std::index_sequence_for<A...>{});
      ctx.where = where;
      return bound;
    };
    info.copyBound = [](const void* p, const CloneMap& map) -> std::shared_ptr<const void> {
      const Bound& src = *static_cast<const Bound*>(p);
      auto copy = std::make_shared<Bound>();
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        (FieldCodec<std::tuple_element_t<I, Bound>>::Copy(std::get<I>(*copy), std::get<I>(src), map), ...);
      }(std::index_sequence_for<A...>{});
      return copy;
    };
    info.invokeBound = [call](Object& target, const void* p) {
      const Bound& bound = *static_cast<const Bound*>(p);
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::tuple<typename EventArg<A>::Slot...> slots{EventArg<A>::FromStored(std::get<I>(bound))...};
        void* args[sizeof...(A) + 1] = {EventArg<A>::Address(std::get<I>(slots))..., nullptr};
        call(target, args);
      }(std::index_sequence_for<A...>{});
    };
  }
}

template <class T, class Fn, class... A>
void BindMember(MethodInfo& info, Fn fn, std::tuple<A...>*) {
  Bind<A...>(info, [fn](Object& o, void* const* args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::tuple<typename EventArg<A>::Holder...> held{typename EventArg<A>::Holder(args[I])...};
      (static_cast<T&>(o).*fn)(std::get<I>(held).Get()...);
    }(std::index_sequence_for<A...>{});
  });
}

template <class T, class Fn, class... A>
void BindFree(MethodInfo& info, Fn fn, std::tuple<A...>*) {
  Bind<A...>(info, [fn](Object& o, void* const* args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::tuple<typename EventArg<A>::Holder...> held{typename EventArg<A>::Holder(args[I])...};
      fn(static_cast<T&>(o), std::get<I>(held).Get()...);
    }(std::index_sequence_for<A...>{});
  });
}

}  // namespace method_binder

// A member function of T (or of a base C of T).
template <class T, class Sig, class C>
MethodInfo MakeMethod(std::string name, Sig C::*fn) {
  static_assert(std::is_function_v<Sig>, "not a member function");
  static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
  MethodInfo info;
  info.name = std::move(name);
  method_binder::BindMember<T>(info, fn, static_cast<typename FunctionParts<Sig>::Args*>(nullptr));
  return info;
}

// A free function whose first parameter is the target: void(T&, A...).
template <class T, class R, class Self, class... A>
MethodInfo MakeMethod(std::string name, R (*fn)(Self&, A...)) {
  static_assert(std::is_base_of_v<std::remove_const_t<Self>, T>, "the function takes another class");
  MethodInfo info;
  info.name = std::move(name);
  method_binder::BindFree<T>(info, fn, static_cast<std::tuple<A...>*>(nullptr));
  return info;
}

}  // namespace engine
