// MethodInfo: a registered method that scene-wired events and buttons can call. It takes any number
// of arguments, each a value or a scene thing (see engine/events/event_args.h); a type may register
// several methods of one name (overloads), and a listener picks one by what it passes:
//  - a listener with a static "arg" (one parameter) or "args" (a list, one per parameter) takes the
//    first overload, in registration order, with that many parameters that reads those values;
//  - a listener without one takes the overload whose parameters are the event's arguments, else the
//    one without parameters (a method may ignore what the event passes).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/events/event_args.h"

namespace engine {

class Object;
class LoadContext;
class CloneMap;

struct MethodParam {
  std::type_index key;   // EventArg<A>::Key(): the value's type or the scene thing's
  std::string typeName;  // "a number", "a collider", for messages
};

// Static arguments as a scene file gives them: each value with its JSON pointer.
using StaticArgValues = std::vector<std::pair<const nlohmann::json*, std::string>>;

struct MethodInfo {
  std::string name;
  std::vector<MethodParam> params;
  // Calls the method on its target; args[i] is the i-th argument in its passing form
  // (EventArg::Address). args may be null for a method without parameters.
  std::function<void(Object&, void* const* args)> invoke;
  // Reads static arguments given in a scene file; null when a parameter cannot come from a file
  // (a contact, a collider). The result goes to invokeBound.
  std::function<std::shared_ptr<const void>(const StaticArgValues&, LoadContext&)> decode;
  // Calls the method with what decode read.
  std::function<void(Object&, const void* bound)> invokeBound;
  // What decode read, for a copied hierarchy: references into it point into the copy.
  std::function<std::shared_ptr<const void>(const void* bound, const CloneMap&)> copyBound;

  // "PlusPlus(an integer)", for messages.
  std::string Signature() const {
    std::string s = name + "(";
    for (size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + params[i].typeName;
    return s + ")";
  }
  // Calls the method from code (tools, tests) with arguments as an event would pass them; throws
  // std::logic_error when they are not what the method takes.
  template <class... V>
  void Call(Object& target, const V&... values) const {
    if (!TakesArguments({EventArg<V>::Key()...})) throw std::logic_error("wrong arguments for " + Signature());
    std::tuple<typename EventArg<V>::Slot...> slots{EventArg<V>::MakeSlot(values)...};
    std::apply([&](auto&... s) {
      void* args[sizeof...(V) + 1] = {EventArg<V>::Address(s)..., nullptr};
      invoke(target, args);
    }, slots);
  }
  bool TakesArguments(const std::vector<std::type_index>& keys) const {
    if (keys.size() != params.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != params[i].key) return false;
    return true;
  }
};

}  // namespace engine
