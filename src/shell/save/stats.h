#pragma once
// Lifetime statistics ("Stats"), shown by the statistics screen; the running level adds each won run's.

#include "shell/save/base_user_holder.h"

namespace freerun {

class ControllerStatistics;

class Stats : public BaseUserHolder {
 public:
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  std::string_view JSONName() const override { return "Stats"; }
  // Copies the ten values of the older save's statistics.
  void Migrate(const PlayerDataComponent& data) override;

  // Adds one run's statistics to the totals (each held to the int range), then saves.
  void Add(const ControllerStatistics& statistics);
  // Sets all ten values without saving.
  void SetInitialData(float totalRunningDistance, int jumpsCount, int slidesCount, int bonusCollected,
                      int coinsCollected, int tricksPerformed, int death, int deathByHunter, int huntersKilled,
                      int glassBroken);

  float TotalRunningDistance = 0;
  int JumpsCount = 0;
  int SlidesCount = 0;
  int BonusCollected = 0;
  int CoinsCollected = 0;
  int TricksPerformed = 0;
  int Death = 0;
  int DeathByHunter = 0;
  int HuntersKilled = 0;
  int GlassBroken = 0;
};

}  // namespace freerun
