// The floor reaching a module above it.
#include "engine/physics/rigidbody.h"
