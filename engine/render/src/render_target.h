// RenderTarget: the framebuffer objects the frame is drawn into, so that screenshots read back
// the same pixels the window shows, also with no window at all. With multisampling (the
// default, 4 samples) the frame is drawn into a multisampled RGBA8 colour + 24-bit depth
// buffer and resolved into a plain RGBA8 one, which the window and the screenshots read: edges
// get the intermediate colours of their coverage instead of stairs. Multisampled renderbuffers
// and the resolving blit are both in GLES 3.0.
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

  // Samples per pixel from the next Resize on (1: none); clamped to what the GL offers.
  void SetSamples(int samples) { wantedSamples_ = samples < 1 ? 1 : samples; }
  int Samples() const { return samples_; }
  // (Re)creates the buffers when the size or the sample count changed.
  void Resize(int width, int height);
  // Binds the buffer to draw into.
  void Bind() const;
  // Resolves what was drawn into the buffer that BlitToDefault and ReadPixels read (nothing to do
  // without multisampling). Call once the frame is drawn.
  void Resolve() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Copies the colour to the window's framebuffer (0), scaled to its size.
  void BlitToDefault(int windowWidth, int windowHeight) const;
  // Copies the colour into a rectangle (from the bottom-left corner) of the window's framebuffer
  // of framebufferWidth × framebufferHeight, and clears the rest of it to opaque black.
  void BlitToDefault(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight) const;
  // Pixels, top row first, 4 bytes each.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // the multisampled buffer drawn into
  int width_ = 0, height_ = 0;
  int wantedSamples_ = 4, samples_ = 1;
};

}  // namespace engine
