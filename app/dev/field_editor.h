// Field edits of the inspector: a value typed as scene-file JSON is given to a live component's
// serialised field through the field's own codec, as the scene loader gives it a file's value
// (references resolved in the active scene, then the resolvers the reading left). A value the
// codec refuses changes nothing: the field keeps what it had, and the refusal reads as the
// checker's error would.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"

namespace app::dev {

// The field's value as a scene file writes it; "" for kinds without such a form (listener lists).
std::string FieldText(const engine::Component& component, const engine::FieldInfo& field);

// Applies text to the field. Returns "" when it was taken, else the error.
std::string ApplyFieldText(engine::Component& component, const engine::ComponentTypeInfo& type,
                           const engine::FieldInfo& field, const std::string& text);

// The object's own keys of a scene file ("name", "tag", "layer", "active", "position",
// "rotation", "scale"), read and checked as the loader does. FieldText-like reading for them:
std::string ObjectKeyText(const engine::GameObject& object, const std::string& key);
std::string ApplyObjectKeyText(engine::GameObject& object, const std::string& key, const std::string& text);

}  // namespace app::dev
