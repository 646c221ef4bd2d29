// The floor reaching the input, a part of the engine made above it.
#include "engine/input/input_state.h"
