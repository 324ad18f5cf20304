#pragma once
// A scratch content root for the fuzz targets that read files through ResourceManager: made once per
// process under the temp folder, set as the root, removed at exit.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace fuzz {

inline const std::filesystem::path& ContentRoot() {
  static const std::filesystem::path root = [] {
    freerun::engine::Log::SetConsoleEnabled(false);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    freerun::ResourceManager::SetRoot(dir);
    return dir;
  }();
  // Registered once the root exists, so the removal runs before the root's name is destroyed.
  static const bool removedAtExit = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ContentRoot(), ignored);
  }) == 0;
  (void)removedAtExit;
  return root;
}

// Writes `bytes` to `relative` under the root, making its folder.
inline void WriteContent(const std::string& relative, std::string_view bytes) {
  const std::filesystem::path path = ContentRoot() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
