#pragma once
// A content root of the game's moves and models in the temporary folder, for the levels a test or a
// benchmark puts beside them (bench/support includes it too).

#include <unistd.h>

#include <filesystem>
#include <string>

namespace freerun::play_testing {

// The folder freerun_<name>_<process id> of the temporary folder, made afresh with the game's moves and models
// and an empty LevelXmls.
inline std::filesystem::path MovesAndModelsRoot(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("freerun_" + name + "_" + std::to_string(::getpid()));
  const fs::path game = FREERUN_CONTENT_DIR;
  fs::remove_all(root);
  fs::create_directories(root / "LevelXmls");
  fs::copy(game / "Animations", root / "Animations", fs::copy_options::recursive);
  fs::copy(game / "Models", root / "Models", fs::copy_options::recursive);
  return root;
}

}  // namespace freerun::play_testing
