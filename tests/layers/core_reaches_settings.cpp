// The floor reaching the settings, a part of the engine made above it.
#include "engine/settings/settings_store.h"
