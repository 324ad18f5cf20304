/*
 * Connects a running level to the player's save, the catalogues and analytics. Statistics, coins
 * and item use go straight into the save object, while coin settings and gear are read from the
 * catalogue managers and come back empty or default when those do not exist. Selection combines an
 * explicit level file with the shared runtime choices. The save and analytics objects are
 * borrowed, so both must outlive this object.
 */
#include "shell/play/shell_level_services.h"

#include "engine/log.h"
#include "shell/analytics/analytics_handler.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

ShellLevelServices::ShellLevelServices(UserDataManager& userData, std::string levelFile, AnalyticsHandler* analytics,
                                       Records records)
    : SoundLevelServices({}, records), userData_(userData), levelFile_(std::move(levelFile)), analytics_(analytics) {}

void ShellLevelServices::SendEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  // The base handles the event only when there is no analytics; with it, the base is bypassed and
  // keeps no record of its own.
  if (!analytics_) return HeadlessLevelServices::SendEvent(event, parameter, value);
  analytics_->AnalyticLogEvent(event, parameter, value);
}

void ShellLevelServices::SetCrashKey(std::string_view key, std::string_view value) {
  if (!analytics_) return HeadlessLevelServices::SetCrashKey(key, value);
  analytics_->SetCustomKey(std::string(key), std::string(value));
}

void ShellLevelServices::AddRunStatistics(const ControllerStatistics& statistics) {
  userData_.Stats().Add(statistics);
}

void ShellLevelServices::AddCoins(int score) { userData_.MainData().AddCoins(score); }

int ShellLevelServices::GetItemCount(std::string_view itemId) const { return userData_.ShopData().GetCount(itemId); }

void ShellLevelServices::ConsumeItem(std::string_view itemId) { userData_.ShopData().Consume(itemId); }

// Reading also resets the shared value, so a chosen coins system serves one take and the next call
// gets CST_DEFAULT. The value must be copied before the reset.
int ShellLevelServices::TakeCoinsSystemType() {
  const CoinsSystemType type = CoinsSystem::CurrentType;
  CoinsSystem::CurrentType = CoinsSystemType::CST_DEFAULT;
  return static_cast<int>(type);
}

CoinSettings ShellLevelServices::GetCoinsSettings(int coinsSystemType, CoinType coin) const {
  const LocationManager* locations = LocationManager::Instance();
  if (!locations) return {};
  const std::optional<CoinsSettings> settings =
      locations->coinsSystem().GetCoinsSettings(static_cast<CoinsSystemType>(coinsSystemType), coin);
  // A gap in the catalogue is logged and answered with default settings, so the level still gets a
  // value to work with.
  if (!settings) {
    engine::Log::Error("Coins system " + std::to_string(coinsSystemType) + " of the location catalogue lacks a coin kind");
    return {};
  }
  return *settings;
}

LevelSelection ShellLevelServices::Selection() const {
  const RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  LevelSelection selection;
  // The file is settled in three steps: the one given to the constructor, then the current
  // track's, then a name built from the runtime's location, story type and story number. If the
  // last also fails, the file stays empty.
  selection.locationFile = levelFile_.empty() ? CurrentTrackInfo::Current().LocationFile : levelFile_;
  if (selection.locationFile.empty()) {
    selection.locationFile =
        CurrentTrackInfo::LevelFileName(runtime.CurentLocationType, runtime.StoryType, runtime.CurrentStory)
            .value_or(std::string());
  }
  // These come from the runtime even when the constructor's file overrides the level, so mode,
  // location and story do not follow that file.
  selection.hunterMode = runtime.IsHunterMode;
  selection.location = runtime.CurentLocationType;
  selection.storyIndex = runtime.CurrentStory;
  selection.classicLocationMode = runtime.LocationModeType == LocationModeType::Classic;
  return selection;
}

std::vector<std::string> ShellLevelServices::EquippedGearIds() const {
  std::vector<std::string> ids;
  const StoreManager* store = StoreManager::Instance();
  if (!store) return ids;
  // Walking the catalogue rather than the save fixes the order and leaves out an equipped id that
  // the store does not list as gear.
  for (const Item& item : store->GetItems(StoreItemType::Gear)) {
    if (userData_.ShopData().IsEquipped(item.Id)) ids.push_back(item.Id);
  }
  return ids;
}

}  // namespace freerun
