#pragma once
// Fixtures for the shell tests: a scratch data folder per test, the content root set to a catalogue folder,
// hooks that record what the save asked of sound, language and crash reporting, and helpers that read the
// enciphered save back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/json/json_utils.h"
#include "foundation/resources/resource_manager.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"

namespace freerun::shell_testing {

namespace fs = std::filesystem;
using Json = JsonUtils::Json;

inline const fs::path kShellData = fs::path(FREERUN_TEST_DATA_DIR) / "shell";

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class RecordingHooks : public UserDataHooks {
 public:
  void SetVolumes(float sound, float music) override { volumes.push_back({sound, music}); }
  void SetMusicPause(bool music) override { musicOn.push_back(music); }
  void SetSoundsPause(bool sound) override { soundOn.push_back(sound); }
  void ChangeLocale(const std::optional<std::string>& code) override { locales.push_back(code); }
  std::string SystemLocale() const override { return systemLocale; }
  void LogException(std::string_view text) override { exceptions.emplace_back(text); }

  std::vector<std::pair<float, float>> volumes;
  std::vector<bool> musicOn;
  std::vector<bool> soundOn;
  std::vector<std::optional<std::string>> locales;
  std::string systemLocale = "eng";
  std::vector<std::string> exceptions;
};

// A scratch data folder, the given catalogue root, and the managers dropped after each test.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    data_ = fs::temp_directory_path() / ("freerun_shell_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    savedRoot_ = ResourceManager::Root();
    UseCatalogues(kShellData / "catalogues");
    UserDataManager::RuntimeInfo() = RuntimeInfo{};
  }

  void TearDown() override {
    UserDataManager::Clear();
    StoreManager::Clear();
    LocationManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
    fs::remove_all(data_);
  }

  // Reads the two catalogues of `root`/Commons.
  void UseCatalogues(const fs::path& root) {
    ResourceManager::SetRoot(root);
    ASSERT_TRUE(StoreManager::Init());
    ASSERT_TRUE(LocationManager::Init());
  }

  // A start of the save manager on the scratch folder.
  UserDataManager& Start() {
    UserDataManager* manager = UserDataManager::Init(UserDataSettings{data_, legacy_, &hooks_});
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  fs::path SavePath() const { return data_ / UserDataManager::kFileName; }
  // The set-aside copies of unreadable saves, oldest first.
  std::vector<fs::path> SetAside() const { return UserDataManager::SetAsideSaves(data_); }
  Json SavedDocument() const { return Json::parse(FileUtils::ReadAllText(SavePath(), true)); }
  // A section string of the saved document, parsed.
  Json SavedEmbedded(const char* section, const char* key) const {
    return Json::parse(SavedDocument()[section][key].get<std::string>());
  }
  void WriteSave(const Json& document) const { FileUtils::WriteAllText(SavePath(), document.dump(2), true); }

  fs::path data_;
  fs::path legacy_;
  RecordingHooks hooks_;
  fs::path savedRoot_;
};

}  // namespace freerun::shell_testing
