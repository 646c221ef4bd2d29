// GLWindow: an SDL window with an OpenGL context (3.3 core, or GLES 3.0 where desktop GL is not
// offered), the one surface the renderer draws to. A hidden window serves offscreen rendering
// (screenshots of headless runs, tests) under SDL's offscreen driver or an X server.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GLWindowOptions {
  std::string title = "Heelwalker";
  int width = 720;   // a visible window larger than the screen is shrunk to fit, keeping its shape
  int height = 1280;
  bool fullscreen = false;
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
  bool gles = false;  // ask for GLES 3.0 only (what the web build will have)
  // Draw at the screen's full pixel density. Off for the browser page, which sizes its canvas's
  // pixels itself (a chosen ratio of pixels to CSS pixels instead of the screen's own).
  bool highDpi = true;
};

class GLWindow {
 public:
  // Opens the window and makes its context current; nullptr with *error set when there is no
  // display or no usable GL.
  static std::unique_ptr<GLWindow> Create(const GLWindowOptions& options, std::string* error);
  ~GLWindow();
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  // Size of the drawable in pixels (follows resizes).
  int DrawableWidth() const;
  int DrawableHeight() const;
  bool IsGles() const { return gles_; }
  void Swap();

 private:
  GLWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};

}  // namespace engine
