/*
 * Runs the game with the arguments after the program name.
 */
#include <string>
#include <vector>

#include "app/lib/game_app.h"

int main(int argc, char** argv) { return app::RunGame(std::vector<std::string>(argv + 1, argv + argc)); }
