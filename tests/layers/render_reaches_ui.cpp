// The render system draws the interface through its layers; it cannot name the interface.
#include "engine/ui/canvas.h"
