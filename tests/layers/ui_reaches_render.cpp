// The interface builds on render: its components are layers of the render system.
#include "engine/render/render_layer.h"
