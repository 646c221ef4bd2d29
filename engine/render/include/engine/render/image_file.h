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

// Images wider or taller than this are not read (a texture of a phone game needs far less).
inline constexpr int kMaxImageSide = 8192;

// False, with *error set, when the file cannot be written whole (a full disk included); a file
// left partial is removed.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown,
              std::string* error = nullptr);
// Empty image (width 0), with *error set, when the file cannot be read: not a regular file,
// larger than FileCaps::kImage, not an image, or more than kMaxImageSide pixels on a side.
ImageRGBA ReadImage(const std::string& path, std::string* error = nullptr);

}  // namespace engine
