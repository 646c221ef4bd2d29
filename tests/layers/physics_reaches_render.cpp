// A module reaching a neighbour it does not build on.
#include "engine/render/mesh_renderer.h"
