#pragma once
// Runs a command line in a shell and keeps what it printed (stdout and stderr together) and its exit code.

#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "../tools/tool_runner.h"

namespace freerun::app_testing {

inline tools_test::ToolResult RunCommand(const std::string& command) {
  tools_test::ToolResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace freerun::app_testing
