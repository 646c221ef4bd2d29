// heelwalker's entry point: parses the command line and runs the window, the headless game or
// the scene checker.
#pragma once

#include <string>
#include <vector>

namespace app {

// Returns the process exit code: 0 done, 1 failed, 2 usage error, 3 no display for --dev (without
// it a window run with no display plays headless instead).
int RunGame(const std::vector<std::string>& args);

}  // namespace app
