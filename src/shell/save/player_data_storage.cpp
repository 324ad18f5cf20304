/*
 * Turns the text of the older save into checked values and records a reason for what it drops.
 * InitFromText parses into a local document and walks the four members through one Checker, which
 * hands back a value when its type and range fit and otherwise adds a line to the component's
 * `faults`. Unreadable has a meaning after InitFromText has returned true, as it judges by
 * holdsMember, the filled containers and the first fault.
 */
#include "shell/save/player_data_storage.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "shell/save/save_json.h"
#include "shell/save/save_values.h"
#include "shell/save/time_span.h"

namespace freerun {

namespace fs = std::filesystem;

namespace {

using Json = JsonUtils::Json;

// Checks the members of one object of the older save and collects what is wrong.
class Checker {
 public:
  explicit Checker(std::vector<std::string>& faults) : faults_(faults) {}

  // The member `name` of `parent` when it is an object; a fault when it is something else.
  const Json* Object(const Json& parent, const std::string& where, const char* name) {
    const auto it = parent.find(name);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      Fault(where + name, "is not an object", *it);
      return nullptr;
    }
    return &*it;
  }

  // The value counts, not its spelling: 3 and 3.0 both give 3, while 3.5, 2147483648 and, with
  // `isUnsigned`, -1 leave a fault and give nothing. An absent member gives nothing without a
  // fault, so a caller that must tell the two apart asks the parent.
  std::optional<int> Integer(const Json& parent, const std::string& where, const char* name, bool isUnsigned = false) {
    const auto it = parent.find(name);
    if (it == parent.end()) return std::nullopt;
    if (it->is_number()) {
      const double value = it->get<double>();
      const double low = isUnsigned ? 0.0 : static_cast<double>(std::numeric_limits<int>::min());
      // The range is tested before the cast, because converting a double outside the int range to
      // int is undefined.
      if (value == std::floor(value) && value >= low && value <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value);
      }
    }
    Fault(where + name, isUnsigned ? "is not a whole number from 0" : "is not a whole number", *it);
    return std::nullopt;
  }

  std::optional<float> Number(const Json& parent, const std::string& where, const char* name) {
    const auto it = parent.find(name);
    if (it == parent.end()) return std::nullopt;
    if (it->is_number()) return static_cast<float>(it->get<double>());
    Fault(where + name, "is not a number", *it);
    return std::nullopt;
  }

  std::optional<bool> Flag(const Json& parent, const std::string& where, const char* name) {
    const auto it = parent.find(name);
    if (it == parent.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>();
    Fault(where + name, "is not true or false", *it);
    return std::nullopt;
  }

  void Fault(const std::string& what, const std::string& problem, const Json& value) {
    std::string text = value.dump();
    // At most 80 bytes (77 and three dots), so a large object in the wrong place does not swell
    // the message.
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    faults_.push_back(what + " " + problem + ": " + text);
  }

 private:
  std::vector<std::string>& faults_;
};

// Stats::Migrate asks for these same spellings, so a count missing from this list would not come
// over. TotalRunningDistance is read apart because it is a float.
constexpr const char* kStatistics[] = {"JumpsCount",      "SlidesCount", "BonusCollected", "CoinsCollected",
                                       "TricksPerformed", "Death",       "DeathByHunter",  "HuntersKilled",
                                       "GlassBroken"};
constexpr const char* kOptionLevels[] = {"SoundLevel", "MusicLevel", "LastUsedSetSoundValue", "LastUsedSetMusicValue"};
constexpr const char* kOptionFlags[] = {"Sound", "Music", "GDPR"};

}  // namespace

void PlayerDataStorage::Clear(const fs::path& dataFolder) {
  if (const std::error_code ec = FileUtils::DeleteFile(Filename(dataFolder))) {
    engine::Log::Warning("Cannot delete " + Filename(dataFolder).string() + ": " + ec.message());
  }
}

// True does not mean that something was read: {"a":1} also returns true. Tracks, items and faults
// are appended without clearing, so the component should be fresh.
bool PlayerDataComponent::InitFromText(std::string_view text) {
  Json root;
  std::string error;
  if (!save_json::Parse(text, root, error)) {
    faults.push_back(error);
    return false;
  }
  if (!root.is_object()) {
    faults.push_back("the text is no JSON object");
    return false;
  }
  // No fault is left here, which tells an empty object from a damaged text.
  if (root.empty()) return false;
  Checker check(faults);

  // The four members the older save is made of, each an object: a text with none of them is no such save.
  const Json* const user = check.Object(root, "", "playerDataUser");
  const Json* const purse = check.Object(root, "", "playerDataWallet");
  const Json* const statistics = check.Object(root, "", "playerDataStats");
  const Json* const from = check.Object(root, "", "playerDataOptions");
  holdsMember = user || purse || statistics || from;
  if (user) {
    if (const Json* gameStats = check.Object(*user, "playerDataUser.", "GameStats")) {
      if (const Json* trackStats = check.Object(*gameStats, "playerDataUser.GameStats.", "TrackStats")) {
        for (const auto& [id, value] : trackStats->items()) {
          const std::string where = "playerDataUser.GameStats.TrackStats." + id;
          if (!value.is_object()) {
            check.Fault(where, "is not a record", value);
            continue;
          }
          Record record;
          const std::optional<int> points = check.Integer(value, where + ".", "Points");
          const std::optional<int> stars = check.Integer(value, where + ".", "Stars");
          const auto time = value.find("TimeSpan");
          // Zero stands for an absent TimeSpan; an empty optional means the member is there but
          // cannot be read. So the fault below may dereference `time`.
          std::optional<std::int64_t> ticks = std::int64_t{0};
          if (time != value.end()) ticks = time->is_string() ? ParseTimeSpan(time->get<std::string>()) : std::nullopt;
          if (!ticks) check.Fault(where + ".TimeSpan", "is no duration", *time);
          // A record comes over whole or not at all: {"Points":120} gives 120 points, 0 stars and
          // 0 ticks, while {"Points":"120","Stars":3} is dropped, since a bad value must not pass
          // as 0.
          if ((value.contains("Points") && !points) || (value.contains("Stars") && !stars) || !ticks) continue;
          record.Points = points.value_or(0);
          record.Stars = stars.value_or(0);
          record.TimeSpan = *ticks;
          tracks.emplace_back(id, record);
        }
      }
    }
    if (const Json* shopData = check.Object(*user, "playerDataUser.", "ShopData")) {
      if (const Json* owned = check.Object(*shopData, "playerDataUser.ShopData.", "Items")) {
        for (const auto& [id, pair] : owned->items()) {
          const std::string where = "playerDataUser.ShopData.Items." + id;
          if (!pair.is_object()) {
            check.Fault(where, "is not a pair", pair);
            continue;
          }
          const std::optional<int> count = check.Integer(pair, where + ".", "Item1", true);
          const std::optional<bool> equipped = check.Flag(pair, where + ".", "Item2");
          // The same rule for a pair: a missing count or flag gives 0 or false, a bad one drops
          // the item.
          if ((pair.contains("Item1") && !count) || (pair.contains("Item2") && !equipped)) continue;
          items.push_back({id, count.value_or(0), equipped.value_or(false)});
        }
      }
    }
    if (const Json* oldData = check.Object(*user, "playerDataUser.", "MiscOldData")) {
      // Set before the entries are checked, so an object whose entries are all refused still gives
      // an empty map, not none.
      misc.emplace();
      for (const auto& [key, value] : oldData->items()) {
        if (value.is_string()) {
          (*misc)[key] = value.get<std::string>();
        } else {
          check.Fault("playerDataUser.MiscOldData." + key, "is not text", value);
        }
      }
    }
  }
  if (purse) {
    if (const std::optional<int> coins = check.Integer(*purse, "playerDataWallet.", "Coins", true)) {
      this->wallet["Coins"] = *coins;
    }
  }
  if (statistics) {
    if (const std::optional<float> distance = check.Number(*statistics, "playerDataStats.", "TotalRunningDistance")) {
      // Stored by its shortest decimal text, so 0.4 does not become 0.4000000059604645 when the
      // float is widened to a double.
      stats["TotalRunningDistance"] = save_values::Float(*distance);
    }
    for (const char* name : kStatistics) {
      if (const std::optional<int> value = check.Integer(*statistics, "playerDataStats.", name)) stats[name] = *value;
    }
  }
  if (from) {
    for (const char* name : kOptionLevels) {
      if (const std::optional<float> value = check.Number(*from, "playerDataOptions.", name)) {
        options[name] = save_values::Float(*value);
      }
    }
    for (const char* name : kOptionFlags) {
      if (const std::optional<bool> value = check.Flag(*from, "playerDataOptions.", name)) options[name] = *value;
    }
    // Null is passed on as a value of its own; an absent Locale leaves no key in `options`.
    if (const auto locale = from->find("Locale"); locale != from->end()) {
      if (locale->is_string() || locale->is_null()) {
        options["Locale"] = *locale;
      } else {
        check.Fault("playerDataOptions.Locale", "is neither text nor null", *locale);
      }
    }
    if (const std::optional<int> index = check.Integer(*from, "playerDataOptions.", "CurrentLocaleIndex")) {
      options["CurrentLocaleIndex"] = *index;
    }
  }
  return true;
}

// {"playerDataUser":5} ends in the first message with its fault in brackets,
// {"playerDataWallet":{"Coins":-5}} in the last one. {"playerDataWallet":{}} gives an empty text,
// as no value failed. One value read is enough for an empty text, whatever else was refused.
std::string PlayerDataComponent::Unreadable() const {
  if (!holdsMember) {
    return "it holds none of the members playerDataUser, playerDataWallet, playerDataStats and playerDataOptions" +
           (faults.empty() ? std::string() : " as an object (" + faults.front() + ")");
  }
  const bool readSomething = !wallet.empty() || !stats.empty() || !options.empty() || !tracks.empty() ||
                             !items.empty() || misc.has_value();
  if (readSomething || faults.empty()) return {};
  return "none of its values can be read (" + faults.front() + ")";
}

}  // namespace freerun
