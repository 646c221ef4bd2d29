// A hidden GL window for the tests that draw real frames: Mesa's software renderer behind SDL's
// offscreen driver, so that they need no display. The window's context must outlive every GL
// object the engine makes: release the engine (or its GPU resources) before the window.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/window/gl_window.h"

namespace hwtest {

// Picks the offscreen driver and the software renderer unless the environment already names
// others, then opens a w × h window without vsync. Null, with *error set, where GL is not to be had.
inline std::unique_ptr<engine::GLWindow> OpenOffscreenWindow(int w, int h, std::string* error,
                                                             bool gles = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  engine::GLWindowOptions o;
  o.width = w;
  o.height = h;
  o.hidden = true;
  o.vsync = false;
  o.gles = gles;
  return engine::GLWindow::Create(o, error);
}

}  // namespace hwtest
