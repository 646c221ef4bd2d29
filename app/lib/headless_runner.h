// The headless game: the build list from the launch scene (or a given index), a fixed simulated
// frame length, no window, as fast as the machine allows; optional input timeline and trace.
#pragma once

#include "app/lib/app_options.h"

namespace app {

// Returns the process exit code.
int RunHeadless(const AppOptions& options);

}  // namespace app
