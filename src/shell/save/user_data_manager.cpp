#include "shell/save/user_data_manager.h"

#include "level/play/level_services.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "foundation/cipher/encryption_util.h"
#include "foundation/cipher/file_utils.h"
#include "shell/catalogue/location_manager.h"
#include "shell/save/legacy_engine_migration.h"
#include "shell/save/player_data_storage.h"

namespace freerun {

namespace fs = std::filesystem;

UserDataManager::UserDataManager(UserDataSettings settings)
    : settings_(std::move(settings)), hooks_(settings_.hooks ? settings_.hooks : &defaultHooks_) {
  if (settings_.legacyFolder.empty()) settings_.legacyFolder = settings_.dataFolder;
  canWrite_ = !settings_.dataFolder.empty();
}

UserDataManager::~UserDataManager() = default;

RuntimeInfo& UserDataManager::RuntimeInfo() {
  static freerun::RuntimeInfo runtimeInfo;
  return runtimeInfo;
}

fs::path UserDataManager::UserDataFileName() const {
  return settings_.dataFolder.empty() ? fs::path() : settings_.dataFolder / kFileName;
}

bool UserDataManager::InitInternal() {
  if (settings_.dataFolder.empty()) engine::Log::Warning("UserDataManager: no data folder, the save is kept in memory only");
  RemoveLeftoverTemporaryFiles();
  LoadDocument();
  for (BaseUserHolder* holder : _allHolder) holder->SaveData();
  options_->Update();
  MigrateFromLegacyEngine();
  MigrateFromBadFormat();
  InitDataFromScratch();
  SetClassicMode();
  hooks_->ChangeLocale(options_->Locale ? options_->Locale : std::optional<std::string>(hooks_->SystemLocale()));
  return true;
}

void UserDataManager::RemoveLeftoverTemporaryFiles() {
  if (settings_.dataFolder.empty()) return;
  // A write cut off before its rename leaves its temporary file beside the save.
  const std::string prefix = std::string(kFileName) + ".tmp-";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(settings_.dataFolder, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code removeError;
    if (name.starts_with(prefix) && entry.is_regular_file(removeError)) fs::remove(entry.path(), removeError);
  }
}

void UserDataManager::LoadDocument() {
  std::string bad;
  const std::string text = ReadFile(bad);
  if (bad.empty() && !text.empty()) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
      bad = "the text is no JSON";
    } else if (!parsed.is_object()) {
      bad = "the text is no JSON object";
    } else {
      _userJsonRoot = std::move(parsed);
      try {
        MakeHolders();
        return;
      } catch (const std::exception& e) {
        bad = e.what();
      }
    }
  }
  if (!bad.empty()) SetAside(bad);
  _userJsonRoot = Json::object();
  _userJsonRoot["V"] = VERSION;
  MakeHolders();
}

std::string UserDataManager::ReadFile(std::string& bad) {
  const fs::path path = UserDataFileName();
  if (path.empty()) return {};
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  try {
    if (ec) throw fs::filesystem_error("cannot look for", path, ec);
    if (!exists) return {};
    std::string text = FileUtils::ReadAllText(path, true);
    // Every save the game writes holds a document: an empty one is damaged.
    if (text.empty()) bad = "the file holds no text";
    return text;
  } catch (const CipherError& e) {
    bad = std::string("cannot decipher: ") + e.what();
  } catch (const fs::filesystem_error& e) {
    if (e.code() == std::errc::no_such_file_or_directory) return {};
    // The file may be sound; it stays as it is and this run writes nothing over it.
    ReportReadError(e.what());
    canWrite_ = false;
    engine::Log::Warning("UserDataManager: the save is left untouched; progress of this run is not written");
  }
  return {};
}

void UserDataManager::MakeHolders() {
  mainData_ = std::make_unique<freerun::MainData>(*this);
  stats_ = std::make_unique<freerun::Stats>(*this);
  options_ = std::make_unique<freerun::Options>(*this);
  gameStats_ = std::make_unique<freerun::GameStats>(*this);
  shopData_ = std::make_unique<freerun::ShopData>(*this);
  oldData_ = std::make_unique<freerun::OldData>(*this);
  _allHolder = {mainData_.get(), stats_.get(), options_.get(), gameStats_.get(), shopData_.get(), oldData_.get()};
  for (BaseUserHolder* holder : _allHolder) holder->ParseInternal();
}

void UserDataManager::ReportReadError(const std::string& reason) {
  const std::string text = "Error read data: " + reason;
  hooks_->LogException(text);
  engine::Log::Error(text);
}

namespace {

// The number of a set-aside copy's file name ("UserData.data.bad.3" gives 3); nothing for other names.
std::optional<std::uint64_t> SetAsideNumber(const std::string& fileName) {
  const std::string prefix = std::string(UserDataManager::kBadFileName) + ".";
  if (!fileName.starts_with(prefix) || fileName.size() == prefix.size()) return std::nullopt;
  const char* first = fileName.data() + prefix.size();
  const char* last = fileName.data() + fileName.size();
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

}  // namespace

std::vector<fs::path> UserDataManager::SetAsideSaves(const fs::path& dataFolder) {
  std::vector<std::pair<std::uint64_t, fs::path>> numbered;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, ec)) {
    if (const auto number = SetAsideNumber(entry.path().filename().string())) numbered.emplace_back(*number, entry.path());
  }
  std::sort(numbered.begin(), numbered.end());
  std::vector<fs::path> copies;
  for (auto& [number, path] : numbered) copies.push_back(std::move(path));
  return copies;
}

void UserDataManager::SetAside(const std::string& reason) {
  const fs::path path = UserDataFileName();
  ReportReadError(path.string() + ": " + reason);
  // Every copy gets a name of its own, so a second bad save never replaces the first.
  const std::vector<fs::path> copies = SetAsideSaves(settings_.dataFolder);
  std::uint64_t number = copies.empty() ? 1 : SetAsideNumber(copies.back().filename().string()).value_or(0) + 1;
  fs::path bad;
  std::error_code ec;
  do {
    bad = settings_.dataFolder / (std::string(kBadFileName) + "." + std::to_string(number++));
  } while (fs::exists(fs::symlink_status(bad, ec)));
  fs::rename(path, bad, ec);
  if (ec) {
    // Writing the fresh document would destroy the only copy.
    canWrite_ = false;
    engine::Log::Error("UserDataManager: cannot keep the unreadable save as " + bad.string() + " (" + ec.message() +
                       "); progress of this run is not written");
    return;
  }
  engine::Log::Warning("UserDataManager: the unreadable save is kept as " + bad.string() + "; starting afresh");
  // The newest few stay; older ones make way.
  for (std::size_t i = 0; i + kKeptBadSaves < copies.size() + 1; ++i) {
    fs::remove(copies[i], ec);
    if (ec) engine::Log::Warning("UserDataManager: cannot delete " + copies[i].string() + ": " + ec.message());
  }
}

bool UserDataManager::SaveUserDate() {
  // Callers change a section's values and save at once, so every section writes its values in first.
  for (BaseUserHolder* holder : _allHolder) holder->WriteData();
  if (!canWrite_ || holdingSaves_) return false;
  try {
    FileUtils::WriteAllText(UserDataFileName(), _userJsonRoot.dump(2, ' ', false, Json::error_handler_t::replace), true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error write data: ") + e.what() + "; the previous save is kept");
    return false;
  }
  // The file now holds every import of this run, so importing their older saves again would count them twice.
  for (const std::function<void()>& deleteOlderSave : std::exchange(unwrittenImports_, {})) deleteOlderSave();
  return true;
}

// The mode and its flag change together, so that the level (which reads the flag) and the menus (which read the
// mode) never disagree.
void UserDataManager::SetClassicMode() {
  RuntimeInfo().LocationModeType = LocationModeType::Classic;
  RuntimeInfo().IsHunterMode = false;
}

void UserDataManager::SetHunterMode() {
  RuntimeInfo().LocationModeType = LocationModeType::Hunter;
  RuntimeInfo().IsHunterMode = true;
}

const LocationInfo* UserDataManager::CurrentBalanceLocation() const {
  const LocationManager* locations = LocationManager::Instance();
  if (!locations) return nullptr;
  return locations->GetLocationInfo(RuntimeInfo().CurentLocationType, RuntimeInfo().LocationModeType);
}

void UserDataManager::MigrateFromLegacyEngine() {
  const fs::path& folder = settings_.legacyFolder;
  if (!folder.empty() && LegacyEngineMigration::HasOldData(folder)) {
    const fs::path file = folder / LegacyEngineMigration::filename;
    LegacyEngineMigration migration(folder);
    Import(
        file,
        [&] {
          migration.GetMainData(*mainData_);
          migration.GetStats(*stats_);
          migration.GetOptions(*options_);
          migration.GetGameStats(*gameStats_);
          migration.GetShopData(*shopData_);
          oldData_->SetOldData(migration.GetMisc());
          for (const std::string& fault : migration.Faults()) ReportReadError(file.string() + ": " + fault);
        },
        [folder] { LegacyEngineMigration::Clear(folder); });
  }
  DeleteFontsFolder();
}

void UserDataManager::DeleteFontsFolder() {
  // Only ever inside the data folder: without one, "/Fonts" would be a folder of the system.
  if (settings_.dataFolder.empty()) return;
  const fs::path fonts = settings_.dataFolder / kFontsFolder;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(fonts, ec))) return;
  fs::remove_all(fonts, ec);
  if (ec) engine::Log::Warning("UserDataManager: cannot delete " + fonts.string() + ": " + ec.message());
}

void UserDataManager::MigrateFromBadFormat() {
  if (settings_.dataFolder.empty()) return;
  PlayerDataComponent data;
  const bool found = data.Init(settings_.dataFolder, *hooks_);
  // A broken file goes too, so that the next start is clean.
  if (!found && data.faults.empty()) return;
  const fs::path file = PlayerDataStorage::Filename(settings_.dataFolder);
  Import(
      file,
      [&] {
        if (found) {
          for (BaseUserHolder* holder : _allHolder) holder->Migrate(data);
        }
        for (const std::string& fault : data.faults) ReportReadError(file.string() + ": " + fault);
      },
      [folder = settings_.dataFolder] { PlayerDataStorage::Clear(folder); });
}

void UserDataManager::Import(const fs::path& olderSave, const std::function<void()>& copy,
                             std::function<void()> deleteOlderSave) {
  holdingSaves_ = true;
  copy();
  holdingSaves_ = false;
  unwrittenImports_.push_back(std::move(deleteOlderSave));
  if (SaveUserDate()) return;
  engine::Log::Warning("UserDataManager: the import of " + olderSave.string() +
                       " is not written; the file stays until a save holding it is written");
}

void UserDataManager::InitDataFromScratch() {
  for (const char* trick : freerun::kStartingTricks) shopData_->Add(trick, 1, true);
}

}  // namespace freerun
