// The level solver's command line: `heelwalker --solve LEVEL` searches a solution and rates it,
// `heelwalker --rate LEVEL` rates a given one. Kept apart from the game's own options (the
// solver is native only) and reached from main() before them.
#pragma once

#include <string>
#include <vector>

namespace solver {

// The arguments ask for the solver (--solve or --rate among them).
bool IsSolverCommand(const std::vector<std::string>& args);
// Runs it; the process exit code: 0 found (or rated), 1 no solution found or a failure, 2 usage.
int RunSolverCommand(const std::vector<std::string>& args);
std::string SolverUsageText();

}  // namespace solver
