// The game's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "shell/startup/platform_services.h"

int main(int argc, char** argv) {
  freerun::Utils::FixCultureRuntime::FixCulture();
  // Copying starts at argv[1], so GameMain gets the arguments without the program name; its result
  // becomes the exit code.
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::GameMain(args, std::cout, std::cerr);
}
