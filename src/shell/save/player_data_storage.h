#pragma once
// The older enciphered JSON save "playerData.dat" of the data folder: one object with the members
// "playerDataUser", "playerDataWallet", "playerDataStats" and "playerDataOptions". It is read once into a
// PlayerDataComponent, imported into the sections and deleted.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/json_utils.h"
#include "shell/save/game_stats.h"
#include "shell/save/shop_data.h"

namespace freerun {

class UserDataHooks;

class PlayerDataStorage {
 public:
  static constexpr const char* kFileName = "playerData.dat";

  static std::filesystem::path Filename(const std::filesystem::path& dataFolder) { return dataFolder / kFileName; }
  // The deciphered text; nothing when the file is missing. A file that cannot be read or deciphered is
  // reported ("Error read data: ..."), logged and deleted, and gives nothing.
  static std::optional<std::string> ReadData(const std::filesystem::path& dataFolder, UserDataHooks& hooks);
  static void Clear(const std::filesystem::path& dataFolder);
};

// What the older save held, checked value by value: a value of the wrong type is left out and named in
// `faults`, so the good ones still come over. The sections' Migrate read from here; a value that is not
// here leaves the section's own value as it is.
struct PlayerDataComponent {
  using Json = JsonUtils::Json;

  // Reads the file; false when there is none or it holds no member at all (the import is skipped).
  bool Init(const std::filesystem::path& dataFolder, UserDataHooks& hooks);
  // The same from a deciphered text.
  bool InitFromText(std::string_view text);

  // Each an object of checked values under the section's own key names: "Coins" (wallet); the ten statistics;
  // the nine options (numbers, booleans, "Locale" a string or null).
  Json wallet = Json::object();
  Json stats = Json::object();
  Json options = Json::object();
  std::vector<std::pair<std::string, Record>> tracks;
  std::vector<OwnedItem> items;
  // Nothing when the older save held no readable map (the section keeps its own).
  std::optional<std::map<std::string, std::string>> misc;
  std::vector<std::string> faults;
};

}  // namespace freerun
