/*
 * Loads the save into one JSON document, shares it among six section holders and writes it back
 * whole. At start-up the document is read or replaced by a fresh one, the holders are built over
 * it, and older saves are then imported through them. SaveUserDate gathers the sections' values
 * into the document before writing the file. notKept_ decides whether a run may write at all, and
 * holdingSaves_ keeps the file untouched while an import is half done.
 */
#include "shell/save/user_data_manager.h"

#include "level/play/level_services.h"

#include <openssl/evp.h>

#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/encryption_util.h"
#include "foundation/cipher/file_utils.h"
#include "shell/catalogue/location_manager.h"
#include "shell/save/legacy_engine_migration.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/save_json.h"
#include "shell/save/set_aside.h"

namespace freerun {

namespace fs = std::filesystem;

// hooks_ is set from settings_, not from the parameter, which has been moved from by then;
// settings_ and defaultHooks_ are declared before hooks_, and that order has to stay. With null
// hooks the calls reach defaultHooks_, so no caller checks for null.
UserDataManager::UserDataManager(UserDataSettings settings)
    : settings_(std::move(settings)), hooks_(settings_.hooks ? settings_.hooks : &defaultHooks_) {
  if (settings_.legacyFolder.empty()) settings_.legacyFolder = settings_.dataFolder;
  if (settings_.dataFolder.empty()) StopWriting(NotKept::NoFolder, "the system gave no data folder");
}

UserDataManager::~UserDataManager() = default;

// The type is written with its namespace in the body because inside the class the plain name means
// this method.
RuntimeInfo& UserDataManager::RuntimeInfo() {
  static freerun::RuntimeInfo runtimeInfo;
  return runtimeInfo;
}

fs::path UserDataManager::UserDataFileName() const {
  return settings_.dataFolder.empty() ? fs::path() : settings_.dataFolder / kFileName;
}

// The order matters: LoadDocument makes the holders that the later steps use, the imports copy
// older values into them, and the locale is chosen after that, so one brought in by an import is
// applied. The result is true even when the save is in trouble; ProgressNotKept tells that.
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

// Deletes regular files whose names begin with "UserData.data.tmp-"; a set-aside
// "UserData.data.bad.1" does not match and stays.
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
    Json parsed;
    if (save_json::Parse(text, parsed, bad) && !parsed.is_object()) bad = "the text is no JSON object";
    if (bad.empty()) {
      _userJsonRoot = std::move(parsed);
      try {
        // Parsing a section may throw, so carriedProgressOver_ is set only after all sections have
        // parsed; a throw is handled as a bad save below.
        MakeHolders();
        carriedProgressOver_ = true;
        return;
      } catch (const std::exception& e) {
        bad = e.what();
      }
    }
  }
  if (!bad.empty()) {
    if (SetAside(UserDataFileName(), bad)) {
      setAsideTheSave_ = true;
      engine::Log::Warning("UserDataManager: starting afresh");
    } else {
      // Writing the fresh document would destroy the only copy.
      StopWriting(NotKept::CannotRead, TheSave("cannot be read and cannot be set aside"));
      engine::Log::Warning(
          "UserDataManager: the unreadable save stays where it is; progress of this run is not written");
    }
  }
  _userJsonRoot = Json::object();
  _userJsonRoot["V"] = VERSION;
  MakeHolders();
}

// Tells three cases apart: text for a readable file, `bad` set for a damaged one, and both empty
// for a missing or momentarily unreadable one. The unreadable one also bars writing through
// StopWriting, since LoadDocument then goes on with a fresh document that must not replace it.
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
    StopWriting(NotKept::CannotRead, TheSave("cannot be read (" + e.code().message() + ")"));
    engine::Log::Warning("UserDataManager: the save is left untouched; progress of this run is not written");
  }
  return {};
}

// Builds all six holders before any of them parses, then lists them in the order that the loops
// over _allHolder follow. Calling it again destroys the previous holders, so references taken
// earlier from MainData() and its fellows dangle; Import does this when it rolls back.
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

std::string UserDataManager::TheSave(const std::string& what) const {
  return "the save in \"" + settings_.dataFolder.string() + "\" " + what;
}

// With NoFolder or CannotRead, CanWrite turns false and SaveUserDate returns before the lines that
// reset notKept_, so the state lasts for the run.
void UserDataManager::StopWriting(NotKept kind, std::string reason) {
  notKept_ = kind;
  notKeptReason_ = std::move(reason);
}

void UserDataManager::ReportReadError(const std::string& reason) {
  const std::string text = "Error read data: " + reason;
  hooks_->LogException(text);
  engine::Log::Error(text);
}

std::vector<fs::path> UserDataManager::SetAsideSaves(const fs::path& dataFolder) {
  return SetAsideCopies(dataFolder / kFileName);
}

bool UserDataManager::SetAside(const fs::path& file, const std::string& reason) {
  ReportReadError(file.string() + ": " + reason);
  std::error_code ec;
  const fs::path copy = freerun::SetAside(file, kKeptBadSaves, ec);
  if (ec) {
    engine::Log::Error("UserDataManager: cannot keep " + file.string() + " as " + copy.string() + ": " + ec.message());
    return false;
  }
  engine::Log::Warning("UserDataManager: the unreadable " + file.filename().string() + " is kept as " + copy.string());
  setAsideThisStart_.push_back(copy);
  return true;
}

bool UserDataManager::SaveUserDate() {
  // Callers change a section's values and save at once, so every section writes its values in first.
  for (BaseUserHolder* holder : _allHolder) holder->WriteData();
  // The document already has the sections' values here, so a refused save loses nothing in memory;
  // Import relies on this while holdingSaves_ is set.
  if (!CanWrite() || holdingSaves_) return false;
  try {
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw and no save would be written.
    FileUtils::WriteAllText(UserDataFileName(), _userJsonRoot.dump(2, ' ', false, Json::error_handler_t::replace), true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error write data: ") + e.what() + "; the previous save is kept");
    const auto* fileError = dynamic_cast<const fs::filesystem_error*>(&e);
    // CannotWrite leaves CanWrite true, so the next save tries again and a success clears the
    // reason.
    notKept_ = NotKept::CannotWrite;
    notKeptReason_ = TheSave("cannot be written (" + (fileError ? fileError->code().message() : e.what()) + ")");
    return false;
  }
  notKept_ = NotKept::No;
  notKeptReason_.clear();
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
    // The folder is captured by value because the function may wait in unwrittenImports_ long
    // after this method has returned.
    const auto deleteOlderSave = [folder] { LegacyEngineMigration::Clear(folder); };
    if (const std::optional<Bytes> bytes = OlderSaveToImport(file, deleteOlderSave)) {
      LegacyEngineMigration migration(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
      if (!migration.Unreadable().empty()) {
        SetAside(file, migration.Unreadable());
      } else {
        const auto copy = [&] {
          migration.GetMainData(*mainData_);
          migration.GetStats(*stats_);
          migration.GetOptions(*options_);
          migration.GetGameStats(*gameStats_);
          migration.GetShopData(*shopData_);
          oldData_->SetOldData(migration.GetMisc());
          // One readable value is enough, and so is a file with neither values nor faults. False
          // therefore means at least one fault, which makes Faults().front() below valid.
          return migration.ReadAnyValue() || migration.Faults().empty();
        };
        if (Import(file, *bytes, copy, deleteOlderSave)) {
          for (const std::string& fault : migration.Faults()) ReportReadError(file.string() + ": " + fault);
        } else {
          // Importing it would delete what may be the player's progress in a form this game does not read.
          SetAside(file, "none of its values can be read (" + migration.Faults().front() + ")");
        }
      }
    }
  }
  DeleteFontsFolder();
}

void UserDataManager::DeleteFontsFolder() {
  // Only ever inside the data folder: without one, "/Fonts" would be a folder of the system.
  if (settings_.dataFolder.empty()) return;
  const fs::path fonts = settings_.dataFolder / kFontsFolder;
  std::error_code ec;
  // symlink_status does not follow links, so a link named "Fonts" is left alone instead of being
  // treated as a folder.
  if (!fs::is_directory(fs::symlink_status(fonts, ec))) return;
  fs::remove_all(fonts, ec);
  if (ec) engine::Log::Warning("UserDataManager: cannot delete " + fonts.string() + ": " + ec.message());
}

// Works in stages: OlderSaveToImport gives the bytes, Decrypt the text and InitFromText the
// values, and only then does Import touch the sections. A file that fails to decipher or parse, or
// that holds nothing usable, ends the method with the sections unchanged.
void UserDataManager::MigrateFromBadFormat() {
  if (settings_.dataFolder.empty()) return;
  const fs::path file = PlayerDataStorage::Filename(settings_.dataFolder);
  const auto deleteOlderSave = [folder = settings_.dataFolder] { PlayerDataStorage::Clear(folder); };
  const std::optional<Bytes> bytes = OlderSaveToImport(file, deleteOlderSave);
  if (!bytes) return;
  std::string text;
  try {
    text = EncryptUtil::Decrypt(*bytes);
  } catch (const CipherError& e) {
    SetAside(file, std::string("cannot decipher: ") + e.what());
    return;
  }
  PlayerDataComponent data;
  if (!data.InitFromText(text)) {
    // No faults: an object without members, which holds nothing to import.
    if (!data.faults.empty()) SetAside(file, data.faults.front());
    return;
  }
  // Importing it would delete what may be the player's progress in a form this game does not read.
  if (const std::string unreadable = data.Unreadable(); !unreadable.empty()) {
    SetAside(file, unreadable);
    return;
  }
  Import(
      file, *bytes,
      [&] {
        for (BaseUserHolder* holder : _allHolder) holder->Migrate(data);
        for (const std::string& fault : data.faults) ReportReadError(file.string() + ": " + fault);
        return true;
      },
      deleteOlderSave);
}

// Each byte becomes two digits, high half first, so 0x3f gives "3f" and the 32 bytes of SHA-256
// give 64 characters. A failed digest gives an empty text, which OlderSaveToImport never accepts
// as a match.
std::string UserDataManager::Fingerprint(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kDigits[digest[i] >> 4];
    text += kDigits[digest[i] & 0xf];
  }
  return text;
}

std::optional<Bytes> UserDataManager::OlderSaveToImport(const fs::path& olderSave,
                                                        const std::function<void()>& deleteOlderSave) {
  Bytes bytes;
  try {
    std::error_code ec;
    const bool exists = fs::exists(olderSave, ec);
    if (ec) throw fs::filesystem_error("cannot look for", olderSave, ec);
    if (!exists) return std::nullopt;
    bytes = FileUtils::ReadAllBytes(olderSave);
  } catch (const fs::filesystem_error& e) {
    if (e.code() == std::errc::no_such_file_or_directory) return std::nullopt;
    ReportReadError(e.what());
    engine::Log::Warning("UserDataManager: " + olderSave.string() +
                         " is left as it is and tried again at the next start");
    return std::nullopt;
  }
  // The document came from the save file, so a record in it is a written one.
  const auto imported = _userJsonRoot.find(kImportedKey);
  if (imported == _userJsonRoot.end() || !imported->is_object()) return bytes;
  const auto recorded = imported->find(olderSave.filename().string());
  const std::string fingerprint = Fingerprint(bytes);
  // Name and bytes must both match: a file with the same name but changed contents is imported as
  // a new one.
  if (recorded == imported->end() || fingerprint.empty() || *recorded != fingerprint) return bytes;
  engine::Log::Warning("UserDataManager: the save already holds the import of " + olderSave.string() +
                       "; it is deleted without importing it again");
  deleteOlderSave();
  return std::nullopt;
}

bool UserDataManager::Import(const fs::path& olderSave, const Bytes& bytes, const std::function<bool()>& copy,
                             std::function<void()> deleteOlderSave) {
  // Set before copying, since a section that saves during the copy would otherwise put a partial
  // import in the file.
  holdingSaves_ = true;
  // Brings the document up to the sections' current values, so that `before` is a full snapshot to
  // return to.
  for (BaseUserHolder* holder : _allHolder) holder->WriteData();
  Json before = _userJsonRoot;
  if (!copy()) {
    holdingSaves_ = false;
    _userJsonRoot = std::move(before);
    MakeHolders();
    return false;
  }
  Json& imported = _userJsonRoot[kImportedKey];
  if (!imported.is_object()) imported = Json::object();
  imported[olderSave.filename().string()] = Fingerprint(bytes);
  // The hold must end before SaveUserDate, which would otherwise refuse, and the delete must be
  // queued first so that a successful write runs it.
  holdingSaves_ = false;
  carriedProgressOver_ = true;
  unwrittenImports_.push_back(std::move(deleteOlderSave));
  if (SaveUserDate()) return true;
  engine::Log::Warning("UserDataManager: the import of " + olderSave.string() +
                       " is not written; the file stays until a save holding it is written");
  // A failed write still counts as imported: the values and the record stay in the document for
  // the next save.
  return true;
}

// Runs at every start, after loading and both imports, so the tricks are added to the shop section
// those steps left, not only to a fresh one.
void UserDataManager::InitDataFromScratch() {
  for (const char* trick : freerun::kStartingTricks) shopData_->Add(trick, 1, true);
}

}  // namespace freerun
