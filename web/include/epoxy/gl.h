// The web build's stand-in for libepoxy: WebGL 2 is GLES 3.0, whose functions emscripten links
// directly, so the renderer's one GL include resolves to the GLES 3.0 header there.
#pragma once

#include <GLES3/gl3.h>
