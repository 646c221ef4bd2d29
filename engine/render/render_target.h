// RenderTarget: an RGBA8 colour + 24-bit depth framebuffer object the frame is drawn into, so
// that screenshots read back the same pixels the window shows, also with no window at all.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed.
  void Resize(int width, int height);
  void Bind() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Copies the colour to the window's framebuffer (0), scaled to its size.
  void BlitToDefault(int windowWidth, int windowHeight) const;
  // Pixels, top row first, 4 bytes each.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
