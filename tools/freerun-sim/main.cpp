// freerun-sim: plays a level headless from a key script, its trigger scripts running, and prints the outcome
// as JSON; with --data DIR the run plays against the save in DIR.

#include <iostream>
#include <string>
#include <vector>

#include "level/play/level_simulation.h"
#include "shell/play/shell_simulation.h"
#include "triggers/level/trigger_level.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  freerun::TriggerScripting scripting;
  return freerun::SimulationMain(args, std::cout, std::cerr, freerun::MakeShellSimulationServices, &scripting);
}
