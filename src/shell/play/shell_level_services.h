#pragma once
// The running level's services backed by the shell: the save (run statistics, coins, store items), the
// catalogue's coin settings, the player's selection, the equipped gear, the sound service, and analytics and
// crash keys through the analytics wrapper. Screens and the clock stay the headless recording stand-ins until
// those services exist.

#include <string>
#include <vector>

#include "character/settings/gear_query.h"
#include "shell/play/sound_level_services.h"

namespace freerun {

class AnalyticsHandler;
class UserDataManager;

class ShellLevelServices : public SoundLevelServices, private GearQuery {
 public:
  // `levelFile`, when given, is played in place of the file the selection names (tools that name a level).
  // Without `analytics` the events and crash keys are only recorded here (unless `records` is None).
  explicit ShellLevelServices(UserDataManager& userData, std::string levelFile = {},
                              AnalyticsHandler* analytics = nullptr, Records records = Records::Kept);

  void SendEvent(std::string_view event, std::string_view parameter, std::string_view value) override;
  void SetCrashKey(std::string_view key, std::string_view value) override;

  bool HasSave() const override { return true; }
  void AddRunStatistics(const ControllerStatistics& statistics) override;
  void AddCoins(int score) override;
  int GetItemCount(std::string_view itemId) const override;
  void ConsumeItem(std::string_view itemId) override;
  int TakeCoinsSystemType() override;
  CoinSettings GetCoinsSettings(int coinsSystemType, CoinType coin) const override;
  LevelSelection Selection() const override;
  const GearQuery* Gear() const override { return this; }

 private:
  // The store's gear items the save marks as equipped, in catalogue order.
  std::vector<std::string> EquippedGearIds() const override;

  UserDataManager& userData_;
  std::string levelFile_;
  AnalyticsHandler* analytics_;
};

}  // namespace freerun
