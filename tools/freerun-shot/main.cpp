// freerun-shot: pictures of a level mid-run.

#include <iostream>
#include <string>
#include <vector>

#include "shot.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::ShotMain(args, std::cout, std::cerr);
}
