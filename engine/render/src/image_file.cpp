/*
 * Writes RGBA pixels as a PNG and reads image files into RGBA, four bytes a pixel. Both report
 * trouble through an optional error string: WritePng then returns false, ReadImage an image left
 * at its defaults. Encoding and decoding work on memory buffers, apart from the disk access.
 */
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return Fail(error, "no picture to write");
  std::vector<std::uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  // Encoding finishes before the file is opened, so a failed encode leaves an existing file as it
  // was. The last argument is the row stride in bytes.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty())
    return Fail(error, "the picture cannot be encoded");
  // Every step checked: a full disk shows only at fwrite, fflush or fclose.
  struct stat before {};
  // Asked before fopen, since "wb" creates a missing file and hides whether it was there.
  const bool existed = ::stat(path.c_str(), &before) == 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return Fail(error, std::strerror(errno));
  const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // errno is saved after each step because the next call may overwrite it.
  const int writeErr = errno;
  const bool flushed = wrote && std::fflush(f) == 0;
  const int flushErr = errno;
  // fclose runs even after a failed write, to release the handle.
  const bool closed = std::fclose(f) == 0;
  const int closeErr = errno;
  if (wrote && flushed && closed) return true;
  // A partial PNG is no screenshot; a device (/dev/full) or someone else's special file stays.
  if (!existed || S_ISREG(before.st_mode)) std::remove(path.c_str());
  return Fail(error, std::strerror(!wrote ? writeErr : !flushed ? flushErr : closeErr));
}

ImageRGBA ReadImage(const std::string& path, std::string* error) {
  ImageRGBA img;
  std::string bytes;
  try {
    bytes = ReadBoundedFile(path, FileCaps::kImage, path);
  } catch (const FileReadError& e) {
    Fail(error, e.what());
    return img;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  // Reads only the image's header, so the size limit applies before memory for the pixels is
  // taken.
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
    Fail(error, "not an image that can be read");
    return img;
  }
  // A small compressed file can stand for a huge picture.
  if (w > kMaxImageSide || h > kMaxImageSide) {
    Fail(error, std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(kMaxImageSide) +
                    " on a side");
    return img;
  }
  // The 4 asks for RGBA whatever the file holds; n still receives the file's own channel count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!pixels) {
    Fail(error, "not an image that can be read");
    return img;
  }
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  std::memcpy(img.pixels.data(), pixels, img.pixels.size());
  stbi_image_free(pixels);
  return img;
}

}  // namespace engine
