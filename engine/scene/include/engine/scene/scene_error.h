// SceneError: a scene or template file that cannot be loaded. The message names the file, the
// place in it (a JSON pointer) and what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  SceneError(const std::string& file, const std::string& where, const std::string& what)
      : std::runtime_error(file + ": at " + (where.empty() ? std::string("/") : where) + ": " + what) {}
  explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
