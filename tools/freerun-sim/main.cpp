// freerun-sim: plays a level headless from a key script and prints the outcome as JSON; with --data DIR the
// run plays against the save in DIR.

#include <iostream>
#include <string>
#include <vector>

#include "level/play/level_simulation.h"
#include "shell/play/shell_simulation.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::SimulationMain(args, std::cout, std::cerr, freerun::MakeShellSimulationServices);
}
