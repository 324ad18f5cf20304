#pragma once
// The player's whole progress: one JSON document kept enciphered in "UserData.data" in the data folder. At
// start-up the document is loaded, handed section by section to the six holders, written back whole, the
// older saves are imported and the starting tricks granted. Every change of a section rewrites the file
// atomically.
//
// A save that cannot be deciphered or parsed, or whose values have the wrong type, is reported ("Error read
// data: ..."), kept aside as "UserData.data.bad.<n>" (n one more than the newest copy's; the newest
// kKeptBadSaves are kept) and replaced by a fresh document. A file that exists but cannot be read right now (a
// passing system error) is left untouched: the run goes on with a fresh document and writes nothing. Without
// a data folder nothing is read or written.
//
// An import of an older save is written with one write, whole or not at all, and that write also records the
// older save under kImportedKey (its file name and a SHA-256 of its bytes). The older save is deleted only
// once a save holding its import is written; a start that finds an older save the save has recorded (after a
// crash before the delete, or a delete that failed) deletes it again without importing it. An older save
// that cannot be deciphered or parsed, or that parses but holds nothing this game reads (every value of it
// damaged, say), is reported and kept aside beside itself the same way as the save ("playerData.dat.bad.<n>",
// "Records.dat.bad.<n>"); one that cannot be read right now is left as it is and tried again at the next start.
//
// Every JSON text of a save is read by save_json::Parse: nesting is bounded, and the start is linear in the
// save's size.
//
// When the save file cannot hold this run's progress (no data folder; a save that cannot be read is left as
// it is; the last write failed), ProgressNotKept says so and why, for the player and the exit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/json/json_utils.h"
#include "foundation/util/byte_array_extensions.h"
#include "shell/abstract_manager.h"
#include "shell/runtime_info.h"
#include "shell/save/game_stats.h"
#include "shell/save/main_data.h"
#include "shell/save/old_data.h"
#include "shell/save/options.h"
#include "shell/save/shop_data.h"
#include "shell/save/stats.h"
#include "shell/save/user_data_hooks.h"

namespace freerun {

class LocationInfo;

struct UserDataSettings {
  // The application's persistent data folder; empty when the platform gave none.
  std::filesystem::path dataFolder;
  // The folder of the previous engine's "Records.dat"; empty: the data folder.
  std::filesystem::path legacyFolder;
  // Sound, language and crash reporting; may be null.
  UserDataHooks* hooks = nullptr;
};

class UserDataManager : public AbstractManager<UserDataManager> {
 public:
  using Json = JsonUtils::Json;

  static constexpr const char* kManagerName = "freerun::UserDataManager";
  static constexpr int VERSION = 1;
  static constexpr const char* kFileName = "UserData.data";
  // The set-aside copies kept of each file.
  static constexpr std::size_t kKeptBadSaves = 5;
  // The member of the document's root that records the older saves it holds the import of: an object from
  // the older save's file name to the lower-case hexadecimal SHA-256 of its bytes.
  static constexpr const char* kImportedKey = "Imported";
  static constexpr const char* kFontsFolder = "Fonts";

  explicit UserDataManager(UserDataSettings settings);
  ~UserDataManager() override;

  // The player's selection for this run of the application; made on first use, never saved.
  static freerun::RuntimeInfo& RuntimeInfo();

  // Serialises the document and rewrites the file. A failed write is logged and keeps the old file; the
  // values in memory stay and the next save writes them. False when nothing was written.
  bool SaveUserDate();

  // Select the mode: RuntimeInfo's LocationModeType and IsHunterMode together.
  void SetClassicMode();
  void SetHunterMode();
  // The catalogue's location of the selected location type and mode; nothing without it.
  const LocationInfo* CurrentBalanceLocation() const;

  freerun::MainData& MainData() { return *mainData_; }
  freerun::Stats& Stats() { return *stats_; }
  freerun::Options& Options() { return *options_; }
  freerun::GameStats& GameStats() { return *gameStats_; }
  freerun::ShopData& ShopData() { return *shopData_; }
  freerun::OldData& OldData() { return *oldData_; }
  const freerun::ShopData& ShopData() const { return *shopData_; }
  const freerun::GameStats& GameStats() const { return *gameStats_; }

  // The document's root object, which the sections belong to.
  Json& Root() { return _userJsonRoot; }
  const UserDataHooks& Hooks() const { return *hooks_; }
  UserDataHooks& Hooks() { return *hooks_; }
  // The save file; empty without a data folder.
  std::filesystem::path UserDataFileName() const;
  // False when this run writes nothing (no data folder, or the save could not be read).
  bool CanWrite() const { return notKept_ != NotKept::NoFolder && notKept_ != NotKept::CannotRead; }

  // Whether the save file holds the run's progress, and if not why: the run writes nothing (no data folder,
  // a save that cannot be read is left as it is), or the last write failed.
  enum class NotKept { No, NoFolder, CannotRead, CannotWrite };
  NotKept ProgressNotKept() const { return notKept_; }
  // The reason, naming the folder or the file; empty while the progress is kept.
  const std::string& NotKeptReason() const { return notKeptReason_; }
  // The copies this start kept unreadable saves as (the save's, an older save's), in order: the player starts
  // without what they held.
  const std::vector<std::filesystem::path>& SetAsideThisStart() const { return setAsideThisStart_; }
  // This start set the save itself aside, so the player starts afresh; when only older saves were set aside,
  // the progress of the save is kept.
  bool SetAsideTheSave() const { return setAsideTheSave_; }
  // This start carried progress over: a save of this version was read, or an older save was imported. Without
  // it the player starts afresh, whatever was set aside.
  bool CarriedProgressOver() const { return carriedProgressOver_; }
  // The set-aside copies of unreadable saves in `dataFolder`, oldest first.
  static std::vector<std::filesystem::path> SetAsideSaves(const std::filesystem::path& dataFolder);
  // The lower-case hexadecimal SHA-256 of an older save's bytes, as kImportedKey records it.
  static std::string Fingerprint(std::span<const std::uint8_t> bytes);

 protected:
  bool InitInternal() override;

 private:
  // Reads the file into the root and makes the holders from it; a bad document is set aside and a fresh one
  // used.
  void LoadDocument();
  void RemoveLeftoverTemporaryFiles();
  // The file's text; empty when there is none. Sets `bad` for a file that is no save.
  std::string ReadFile(std::string& bad);
  void MakeHolders();
  // Reports `file` as unreadable for `reason` and keeps it aside; false when it cannot be moved.
  bool SetAside(const std::filesystem::path& file, const std::string& reason);
  void ReportReadError(const std::string& reason);
  // This run writes nothing over the save, for `reason`.
  void StopWriting(NotKept kind, std::string reason);
  // "the save in "<data folder>" " + what: a reason for NotKeptReason.
  std::string TheSave(const std::string& what) const;
  // The bytes of an older save to import. Nothing when there is no file; when it cannot be read right now
  // (reported, left for the next start); and when the document records its import (`deleteOlderSave` runs
  // again).
  std::optional<Bytes> OlderSaveToImport(const std::filesystem::path& olderSave,
                                         const std::function<void()>& deleteOlderSave);
  // Imports `olderSave`, whose bytes are `bytes`: `copy` moves its values into the sections with their saves
  // held, the import is recorded, then the document is written once. `deleteOlderSave` runs after that write
  // or, when it fails, after the first later one that succeeds. When `copy` says the file gave nothing, the
  // sections are put back as they were and nothing is recorded (false).
  bool Import(const std::filesystem::path& olderSave, const Bytes& bytes, const std::function<bool()>& copy,
              std::function<void()> deleteOlderSave);
  void MigrateFromLegacyEngine();
  void MigrateFromBadFormat();
  void DeleteFontsFolder();
  void InitDataFromScratch();

  UserDataSettings settings_;
  UserDataHooks defaultHooks_;
  UserDataHooks* hooks_;
  // Whether the save holds the run's progress; a run that writes nothing (NoFolder, CannotRead) stays so.
  NotKept notKept_ = NotKept::No;
  std::string notKeptReason_;
  std::vector<std::filesystem::path> setAsideThisStart_;
  bool setAsideTheSave_ = false;
  bool carriedProgressOver_ = false;
  // While an import copies an older save into the sections, their saves change only the document, so that no
  // write holds part of an import.
  bool holdingSaves_ = false;
  // Deletes the older saves whose import is in the document but in no written save yet.
  std::vector<std::function<void()>> unwrittenImports_;
  Json _userJsonRoot;
  std::vector<BaseUserHolder*> _allHolder;
  std::unique_ptr<freerun::MainData> mainData_;
  std::unique_ptr<freerun::Stats> stats_;
  std::unique_ptr<freerun::Options> options_;
  std::unique_ptr<freerun::GameStats> gameStats_;
  std::unique_ptr<freerun::ShopData> shopData_;
  std::unique_ptr<freerun::OldData> oldData_;
};

}  // namespace freerun
