// freerun-playshot: the game as a player starts it, as pictures.

#include <iostream>
#include <string>
#include <vector>

#include "play_shot.h"
#include "shell/startup/platform_services.h"

int main(int argc, char** argv) {
  freerun::Utils::FixCultureRuntime::FixCulture();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::PlayShotMain(args, std::cout, std::cerr);
}
