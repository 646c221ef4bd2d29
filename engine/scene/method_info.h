// MethodInfo: a registered method that scene-wired events and buttons can call, with at most one
// argument, which the event passes or the scene file gives as a static value.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class LoadContext;

struct MethodInfo {
  std::string name;
  std::optional<std::type_index> param;  // none: the method takes no argument
  std::string paramTypeName;
  std::function<void(Object&)> invoke0;
  std::function<void(Object&, const void* arg)> invoke1;
  // Decodes a static argument given in a scene file into a value of the parameter type.
  std::function<std::shared_ptr<const void>(const nlohmann::json&, LoadContext&)> decode;
};

}  // namespace engine
