// What the fuzz targets share: an engine with every component registered and the shipped assets
// as the folder that templates are read from, made afresh for each input so that nothing one
// input builds (kept objects, statics of the game) carries into the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace fuzz {

std::unique_ptr<engine::Engine> MakeEngine();
std::string AssetsDir();
inline std::string Text(const std::uint8_t* data, std::size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
