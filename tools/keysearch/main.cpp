// keysearch: finds a key script that wins (or fails) a level by searching key timings over the simulator, and
// writes it as a recorded run.

#include <iostream>
#include <string>
#include <vector>

#include "keysearch_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::keysearch::KeysearchMain(args, std::cout, std::cerr);
}
