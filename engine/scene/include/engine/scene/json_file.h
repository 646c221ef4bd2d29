// Reading the game's JSON files (scenes, templates, the build list): comments allowed, every
// failure a SceneError that names the file and, for a syntax error, its line and column once.
// Numbers a double cannot hold (1e400) and nesting deeper than kMaxJsonNesting are refused the
// same way, so that no caller ever meets the JSON library's own exceptions or recursion.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nested deeper than this are refused (a scene object costs two levels).
inline constexpr int kMaxJsonNesting = 256;

// Parses text; displayName is what messages call the file. Throws SceneError.
nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName);
// Reads and parses a file; a missing file, a folder, anything but a regular file, a file past
// FileCaps::kJson or a read error is a SceneError too.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName);

}  // namespace engine
