/*
 * Owns the frame buffers a frame is drawn into and copies the finished picture out. The order in a
 * frame is Resize, Bind, drawing, Resolve, then ReadPixels or BlitToDefault. Both of these read
 * the plain buffer fbo_, while drawing goes to msFbo_ when there is one; msFbo_ being 0 is what
 * tells the methods that multisampling is off. Each call works on the current GL context and
 * changes its frame buffer binding.
 */
#include "render_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// A frame buffer of a colour and a depth render buffer, multisampled for samples > 1; left bound.
// Throws `incomplete` where GL will not draw into it.
void MakeFramebuffer(int samples, int width, int height, unsigned* fbo, unsigned* color, unsigned* depth,
                     const char* incomplete) {
  // Allocates for whichever render buffer is bound, so each one is bound just before the call.
  auto storage = [&](GLenum format) {
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  // Each name is stored through its pointer as soon as it is made, so that Release can still
  // delete it if the check below throws.
  glGenRenderbuffers(1, color);
  glBindRenderbuffer(GL_RENDERBUFFER, *color);
  storage(GL_RGBA8);
  glGenRenderbuffers(1, depth);
  glBindRenderbuffer(GL_RENDERBUFFER, *depth);
  storage(GL_DEPTH_COMPONENT24);
  glGenFramebuffers(1, fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error(incomplete);
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

// Zeroes the names after deleting, so a second call does nothing and Resize sees that there is no
// buffer.
void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  fbo_ = color_ = depth_ = 0;
  msFbo_ = msColor_ = msDepth_ = 0;
}

void RenderTarget::Resize(int width, int height) {
  // GL has no complete frame buffer of size zero, so a 0 × 0 screen gets a 1 × 1 target.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 16 where the GL offers 4 gives 4; the outer max keeps at least 1.
  const int samples = std::max(1, std::min(wantedSamples_, static_cast<int>(maxSamples)));
  // Compares the clamped count, so a wish above the limit does not rebuild the buffers every
  // frame.
  if (fbo_ && width == width_ && height == height_ && samples == samples_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  MakeFramebuffer(1, width, height, &fbo_, &color_, &depth_, "the frame buffer is incomplete");
  // The plain buffer above is made in either case, since the copies read it; this one is added
  // only for more than one sample.
  if (samples_ > 1)
    MakeFramebuffer(samples_, width, height, &msFbo_, &msColor_, &msDepth_,
                    "the multisampled frame buffer is incomplete");
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
  // Without multisampling the frame was drawn straight into fbo_.
  if (!msFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // GLES 3.0: a resolving blit keeps the size and takes GL_NEAREST.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::BlitToDefault(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The whole picture is stretched to the window, whatever its proportions; GL_LINEAR smooths the
  // scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitToDefault(int x, int y, int w, int h, int framebufferW, int framebufferH) const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, framebufferW, framebufferH);
  // Scissor and colour mask left over from drawing would limit the clear, and the scissor the blit
  // too.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // The blit takes corners, not a size: x = 100 with w = 800 fills columns 100 to 899.
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
  // Widened to size_t before multiplying, so that a large frame does not overflow int.
  std::vector<std::uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows are packed without padding, as the row size below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows run bottom-up; images run top-down.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps row y with its mirror row: for height 5, rows 0 and 4, then 1 and 3, while the middle
  // one stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = px.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return px;
}

}  // namespace engine
