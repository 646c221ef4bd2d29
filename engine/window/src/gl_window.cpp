#include "engine/window/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {
bool TryContext(SDL_Window* w, bool gles, void** ctx) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  *ctx = SDL_GL_CreateContext(w);
  return *ctx != nullptr;
}
}  // namespace

std::unique_ptr<GLWindow> GLWindow::Create(const GLWindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a display: ") + SDL_GetError();
    return nullptr;
  }
  // One more hold on the GL library than windows need, so that closing the last window does
  // not unload the driver (see the destructor).
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    if (error) *error = std::string("no OpenGL library: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // A portrait phone size is taller than many desktop screens: a visible window that would not
  // fit is made smaller with the same shape (the game draws at any size).
  int width = o.width, height = o.height;
  SDL_Rect usable;
  if (!o.hidden && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double room = std::min(usable.w * 0.95 / width, usable.h * 0.92 / height);
    if (room < 1) {
      width = std::max(1, static_cast<int>(width * room));
      height = std::max(1, static_cast<int>(height * room));
    }
  }

  std::unique_ptr<GLWindow> win(new GLWindow());
  // The context attributes must be set before the window is made on some drivers, so the window
  // is made again for the GLES attempt.
  for (bool gles : {false, true}) {
    if (o.gles && !gles) continue;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     flags);
    if (!w) {
      if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    void* ctx = nullptr;
    if (TryContext(w, gles, &ctx)) {
      win->window_ = w;
      win->context_ = ctx;
      win->gles_ = gles;
      break;
    }
    SDL_DestroyWindow(w);
  }
  if (!win->context_) {
    if (error) *error = std::string("no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(win->window_, win->context_);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return win;
}

GLWindow::~GLWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video and its GL library stay loaded: unloading the GL driver leaves what it
  // allocated unreachable (Mesa's software driver then shows as leaking under LSan), and the
  // next window would load it all again.
}

int GLWindow::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GLWindow::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GLWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
