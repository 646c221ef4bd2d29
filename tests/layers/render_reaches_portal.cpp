// A module reaching one that builds on it.
#include "engine/portal/portal.h"
