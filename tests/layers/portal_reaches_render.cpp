// The control: a module reaching one it builds on compiles.
#include "engine/render/mesh_renderer.h"
