// freerun-uishot: a dialog over a level mid-run, as a picture.

#include <iostream>
#include <string>
#include <vector>

#include "ui_shot.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return freerun::UiShotMain(args, std::cout, std::cerr);
}
