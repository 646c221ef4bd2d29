// Texture: a 2D RGBA texture on the GPU, repeating, so that a material's texture offset scrolls
// it. TextureCache loads each image file once per renderer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // rgba: top row first. singleChannel: one byte a pixel, read as alpha (font atlases).
  Texture(int width, int height, const std::uint8_t* data, bool singleChannel = false, bool repeat = true);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  void Bind(int unit) const;
  unsigned Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  unsigned id_ = 0;
  int width_, height_;
};

class TextureCache {
 public:
  // A texture by path under the assets folder (absolute paths as given), or a pattern made in
  // code: "builtin:stripes", "builtin:checker", "builtin:grid". nullptr when the file cannot be
  // read (one warning line per path).
  const Texture* Get(const std::string& path);
  const Texture& White();

 private:
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::unique_ptr<Texture> white_;
};

}  // namespace engine
