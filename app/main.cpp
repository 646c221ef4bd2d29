/*
 * Passes the arguments, without the program's name, to the solver or else the game.
 */
#include <string>
#include <vector>

#include "app/lib/game_app.h"
#include "app/solver/solver_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (solver::IsSolverCommand(args)) return solver::RunSolverCommand(args);
  return app::RunGame(args);
}
