#pragma once
// The older enciphered JSON save "playerData.dat" of the data folder: one object with the members
// "playerDataUser", "playerDataWallet", "playerDataStats" and "playerDataOptions". Its deciphered text is read
// once into a PlayerDataComponent, imported into the sections and the file deleted.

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

class PlayerDataStorage {
 public:
  static constexpr const char* kFileName = "playerData.dat";

  static std::filesystem::path Filename(const std::filesystem::path& dataFolder) { return dataFolder / kFileName; }
  static void Clear(const std::filesystem::path& dataFolder);
};

// What the older save held, checked value by value: a value of the wrong type is left out and named in
// `faults`, so the good ones still come over. The sections' Migrate read from here; a value that is not
// here leaves the section's own value as it is.
struct PlayerDataComponent {
  using Json = JsonUtils::Json;

  // Reads the deciphered text; false when it holds no member at all (nothing to import) or, with the reason
  // as the only fault, when it is no JSON object.
  bool InitFromText(std::string_view text);
  // Why a text that InitFromText read holds nothing of an older save (none of its four members is an object,
  // or not one value could be read); empty when it holds something, or only members without values.
  std::string Unreadable() const;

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
  // One of the four members is there as an object.
  bool holdsMember = false;
};

}  // namespace freerun
