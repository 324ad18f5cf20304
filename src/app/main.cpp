// The game's entry point. Until the SDL window, drawing and the interface exist, it makes a headless smoke
// run: the first level played with the runner's key script, its outcome printed as JSON.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "level/play/level_simulation.h"

int main(int argc, char** argv) {
  std::string content = "content";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--content") content = argv[i + 1];
  }
  std::puts("freerun: no window yet; headless smoke run of the first level");
  // The key script that carries the runner over every gap of the first level (content-src/levels/README.md).
  const std::vector<std::string> args{"--content", content, "--level", "DOWNTOWN_STORY_01.xml",
                                      "--keys", "120:Up,232:Up,678:Up,800:Up", "--steps", "900"};
  const int code = freerun::SimulationMain(args, std::cout, std::cerr);
  std::cout << '\n';
  return code;
}
