// One changed value in a shipped scene or template, then play with random input: how a designer's
// slip (a count too large, a reference emptied, a number made huge) meets the running game. The
// fuzz target decodes its bytes into a Mutation; tests name one directly to keep a fault out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

struct Mutation {
  std::string file;     // the asset changed: "scenes/level3.json", "templates/character.json"
  std::string pointer;  // JSON pointer of the value changed ("" = the file as shipped)
  nlohmann::json value; // what it becomes; a discarded value removes the key or element
  int scene = 1;        // the build index played when the file is a template
  std::uint64_t inputSeed = 0;
  int frames = 300;     // of 1/60 s, with random taps, presses and the up-arrow key
};

// Loads the scene with the change and plays it. A load error (SceneError) is an answer, not a
// fault; anything else escapes or crashes. The assets are a copy of the shipped folder made once
// per process, so a template can be changed without touching the source tree.
// Returns the load error, or "" when the scene loaded and played.
std::string PlayMutation(const Mutation& m);

// The files a mutation may change: every scene of the build list and every shipped template.
const std::vector<std::string>& MutableFiles();
// Every JSON pointer of a value inside that file as shipped (objects, arrays and scalars).
const std::vector<std::string>& PointersOf(const std::string& file);
// A shipped file's document as read from the assets.
const nlohmann::json& ShippedDocument(const std::string& file);

// From fuzz bytes: which file, which value, what it becomes, then the input's seed.
Mutation DecodeMutation(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
