// The floor reaching the tweens, a part of the engine made above it.
#include "engine/tween/tween_manager.h"
