// The game's entry point. Until the SDL back end and the shell exist it makes a headless smoke run.
#include <cstdio>
#include <string>

#include "engine/log.h"

int main(int argc, char** argv) {
  std::string content = "content";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--content") content = argv[i + 1];
  }
  freerun::engine::Log::Info("freerun: headless smoke run (no window yet), content at " + content);
  std::puts("freerun: headless smoke run finished");
  return 0;
}
