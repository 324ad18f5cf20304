/*
 * Keeps the running totals as plain fields and moves them to and from the section by name.
 * ForEachCount pairs each int field with its key, and ParseData, WriteData and Migrate all go
 * through it, so a key cannot differ between reading and writing. The float distance is handled
 * beside it in each of them. Add and SetInitialData name the fields themselves, so a new count has
 * to be added there as well.
 */
#include "shell/save/stats.h"

#include "character/controllers/controller_statistics.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"

namespace freerun {

namespace {

// The ten statistics in the order of the section.
template <class Holder, class F>
void ForEachCount(Holder& stats, F&& visit) {
  // The names are keys of the saved section: renaming one would make existing totals read as
  // absent.
  visit("JumpsCount", stats.JumpsCount);
  visit("SlidesCount", stats.SlidesCount);
  visit("BonusCollected", stats.BonusCollected);
  visit("CoinsCollected", stats.CoinsCollected);
  visit("TricksPerformed", stats.TricksPerformed);
  visit("Death", stats.Death);
  visit("DeathByHunter", stats.DeathByHunter);
  visit("HuntersKilled", stats.HuntersKilled);
  visit("GlassBroken", stats.GlassBroken);
}

}  // namespace

void Stats::ParseData() {
  const Json& section = Section();
  TotalRunningDistance = JsonUtils::GetFloat(section, "TotalRunningDistance", 0);
  ForEachCount(*this, [&](const char* name, int& value) { value = JsonUtils::GetInt(section, name, 0); });
}

void Stats::WriteData() {
  Json& section = Section();
  section["TotalRunningDistance"] = save_values::Float(TotalRunningDistance);
  ForEachCount(*this, [&](const char* name, int& value) { section[name] = value; });
}

// Replaces and does not add: a total of 40 with 100 in the older save becomes 100. The present
// value is the default, so a statistic the older save lacks keeps its own.
void Stats::Migrate(const PlayerDataComponent& data) {
  TotalRunningDistance = JsonUtils::GetFloat(data.stats, "TotalRunningDistance", TotalRunningDistance);
  ForEachCount(*this, [&](const char* name, int& value) { value = JsonUtils::GetInt(data.stats, name, value); });
  SaveData();
}

void Stats::Add(const ControllerStatistics& statistics) {
  TotalRunningDistance += statistics.distance();
  // Stops at the limit and does not wrap: 2147483640 plus 20 gives 2147483647.
  const auto add = [](int& total, int run) { total = save_values::SaturatingAdd(total, run); };
  add(JumpsCount, statistics.Jumps());
  add(SlidesCount, statistics.Slides());
  add(BonusCollected, statistics.bonusCollected());
  add(CoinsCollected, statistics.coinsCollected());
  add(TricksPerformed, statistics.trickCollected());
  add(Death, statistics.death());
  add(DeathByHunter, statistics.deathFromHunter());
  add(HuntersKilled, statistics.killedHunter());
  add(GlassBroken, statistics.brokenGlass());
  SaveData();
}

// Nine ints follow one another, so the compiler does not notice two swapped arguments; the order
// is that of the fields.
void Stats::SetInitialData(float totalRunningDistance, int jumpsCount, int slidesCount, int bonusCollected,
                           int coinsCollected, int tricksPerformed, int death, int deathByHunter, int huntersKilled,
                           int glassBroken) {
  TotalRunningDistance = totalRunningDistance;
  JumpsCount = jumpsCount;
  SlidesCount = slidesCount;
  BonusCollected = bonusCollected;
  CoinsCollected = coinsCollected;
  TricksPerformed = tricksPerformed;
  Death = death;
  DeathByHunter = deathByHunter;
  HuntersKilled = huntersKilled;
  GlassBroken = glassBroken;
}

}  // namespace freerun
