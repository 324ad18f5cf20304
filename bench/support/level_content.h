#pragma once
// What a benchmark of a running level needs besides the level: headless services that keep no record, and a
// content root of the game's moves and models in the temporary folder, for levels the benchmark writes.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "../../tests/level/moves_and_models.h"
#include "level/play/level_services.h"

namespace freerun::bench {

// Headless services that keep no record of the sounds, messages and hints asked for (the tests' services list
// every one).
class QuietServices : public HeadlessLevelServices {
 public:
  void PlaySound(std::string_view) override {}
  void PlaySoundOnce(std::string_view, float) override {}
  void ShowMessage(std::string_view, int, const Color&) override {}
  void ShowTutorialHint(std::string_view, std::string_view) override {}
};

// The game's moves and models in a folder of their own, named for `name` and the process; the levels are
// written into its LevelXmls. Removed with the object.
class LevelContent {
 public:
  explicit LevelContent(const std::string& name) : root_(play_testing::MovesAndModelsRoot(name)) {}
  ~LevelContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  LevelContent(const LevelContent&) = delete;
  LevelContent& operator=(const LevelContent&) = delete;

  // Writes `text` as the file LevelXmls/`file`.
  void Write(const std::string& file, std::string_view text) const { std::ofstream(root_ / "LevelXmls" / file) << text; }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace freerun::bench
