#include "texture.h"

#include <epoxy/gl.h>

#include "engine/core/bounded_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/image_file.h"
#include "engine/scene/scene_manager.h"

namespace engine {

Texture::Texture(int width, int height, const std::uint8_t* data, bool singleChannel, bool repeat)
    : width_(width), height_(height) {
  glGenTextures(1, &id_);
  // Made on unit 0, which every draw rebinds, so that a texture loaded in the middle of a pass
  // does not replace what another unit holds (the shadow map).
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (singleChannel)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (singleChannel) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
}

Texture::~Texture() { glDeleteTextures(1, &id_); }

void Texture::Bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

namespace {
// Patterns made in code, for surfaces that want a visible texture without an image file: the
// material's colour tints them, and an offset scrolls them.
std::unique_ptr<Texture> BuiltIn(const std::string& name) {
  const int n = 64;
  std::vector<std::uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool dark = false;
      if (name == "builtin:stripes") dark = ((x + y) / 8) % 2 == 1;           // diagonal bands
      else if (name == "builtin:checker") dark = ((x / 16) + (y / 16)) % 2 == 1;
      else if (name == "builtin:grid") dark = x % 32 < 2 || y % 32 < 2;
      else return nullptr;
      const std::uint8_t v = dark ? 190 : 255;
      std::uint8_t* p = px.data() + (static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4;
      p[0] = p[1] = p[2] = v;
    }
  return std::make_unique<Texture>(n, n, px.data());
}
}  // namespace

const Texture* TextureCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.get();
  if (path.rfind("builtin:", 0) == 0) {
    std::unique_ptr<Texture> tex = BuiltIn(path);
    if (!tex) Log::Warning("no built-in texture \"" + path + "\" (builtin:stripes, builtin:checker, builtin:grid)");
    const Texture* out = tex.get();
    textures_[path] = std::move(tex);
    return out;
  }
  ImageRGBA img;
  std::string why = "cannot be read";
  try {
    std::string full = path;
    // As for clips: relative names stay in the assets folder; scene files cannot give absolute ones.
    if (Engine* e = Engine::TryCurrent(); e && !path.empty() && path[0] != '/') full = e->scenes().AssetPath(path);
    img = ReadImage(full, &why);
  } catch (const FileReadError& err) {
    why = err.what();
  }
  std::unique_ptr<Texture> tex;
  if (img.width > 0) {
    // Texture coordinates run bottom-up, so the image's first row goes last.
    std::vector<std::uint8_t> flipped(img.pixels.size());
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
      std::copy_n(img.pixels.data() + static_cast<size_t>(y) * row, row,
                  flipped.data() + static_cast<size_t>(img.height - 1 - y) * row);
    tex = std::make_unique<Texture>(img.width, img.height, flipped.data());
  } else {
    Log::Warning("texture \"" + path + "\": " + why + "; drawing without it");
  }
  const Texture* out = tex.get();
  textures_[path] = std::move(tex);
  return out;
}

const Texture& TextureCache::White() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(1, 1, px);
  }
  return *white_;
}

}  // namespace engine
