// The headless game: the build list from the launch scene (or a given index), a fixed simulated
// frame length, no window, as fast as the machine allows; optional input timeline and trace.
// Without --data-dir the saved settings live in a fresh temporary folder, removed at the end.
// A finished run prints one line on what it played: game time, frames, scenes loaded.
#pragma once

#include "app/lib/app_options.h"

namespace app {

class WatchList;

// Returns the process exit code. watches (may be null) go into the trace.
int RunHeadless(const AppOptions& options, WatchList* watches = nullptr);

}  // namespace app
