// Writing inspector edits back into a scene file, as a designer would have typed them: the
// file's text is changed only where the value goes (its comments, layout and other values stay as
// they were). An object of the scene file gets the key itself, on the object or on its component's
// entry; an object that a template instance brings, or a component that comes from the template,
// gets a field override in the instance's "set" list.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app::dev {

struct SceneEdit {
  std::string objectPath;  // from the scene root, "Level/Pad"
  std::string type;        // component type; "" for the object's own key
  std::string key;         // field name, or the object key ("position", "layer", ...)
  std::string value;       // JSON text, as the codec writes it
};

// Returns the new text of the scene file, or throws std::runtime_error naming what could not be
// placed. readTemplate gives the text of a template file (for the names of its top objects).
std::string PatchSceneText(const std::string& text, const std::vector<SceneEdit>& edits,
                           const std::function<std::string(const std::string& templateFile)>& readTemplate);

}  // namespace app::dev
