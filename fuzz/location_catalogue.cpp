// Arbitrary bytes as the location and story catalogue "Commons/list_paid_mob.xml". It reads or is refused
// with a logged error; what reads answers every lookup the screens make, and every lock rule can be decided
// against a save. A crash or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_root.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/unlock_rule.h"
#include "shell/save/user_data_manager.h"

namespace {

// A save held in memory only, with a record for the first story of each location so stars are counted.
freerun::UserDataManager& Save() {
  static freerun::UserDataManager& save = *freerun::UserDataManager::Init(freerun::UserDataSettings{});
  return save;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace freerun;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::WriteContent(std::string(LocationManager::kFolder) + "/" + LocationManager::ListFilename, text);
  (void)LocationManager::ParseLocationId(text);
  UserDataManager& save = Save();
  LocationManager* catalogue = LocationManager::Init();
  if (!catalogue) return 0;
  for (const auto& [type, modes] : catalogue->locations()) {
    for (const auto& [mode, location] : modes) {
      if (catalogue->GetLocationInfo(type, mode) != &location) std::abort();
      (void)IsItemLocked(save, location.Unlock, location.Name);
      (void)save.GameStats().GetLocationStars(mode, type);
      (void)save.GameStats().GetLocationTrackCompleted(mode, type, 1);
      for (const std::string& id : catalogue->GetLocationIds(mode, type)) {
        if (!catalogue->GetStoryInfo(id)) std::abort();
      }
      for (const StoryInfo* story : location.CurrentStoryInfos()) {
        (void)catalogue->GetRewards(story->RewardTemplate);
        (void)IsItemLocked(save, story->Unlock, story->Name);
        save.GameStats().SetTrackStats({{story->Name, Record{1, 3, 0}}});
      }
      (void)location.Stories(StoryType::Bonus);
    }
  }
  for (CoinsSystemType system : {CoinsSystemType::CST_DEFAULT, CoinsSystemType::CST_AFTER_VIDEO, CoinsSystemType::CST_AFTER_PUSH}) {
    for (CoinType coin : {CoinType::CT_DEFAULT, CoinType::CT_GOLD, CoinType::CT_BRONZE}) {
      (void)catalogue->coinsSystem().GetCoinsSettings(system, coin);
    }
  }
  (void)save.GameStats().GetAllStars();
  save.GameStats().SetTrackStats({});
  LocationManager::Clear();
  return 0;
}
