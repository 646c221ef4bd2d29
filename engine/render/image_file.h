// Image files: PNG writing for screenshots and PNG/JPEG reading for textures (through stb).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageRGBA {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // top row first, 4 bytes a pixel
};

// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown);
// Empty image (width 0) when the file cannot be read.
ImageRGBA ReadImage(const std::string& path);

}  // namespace engine
