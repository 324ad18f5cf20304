/*
 * Keeps one record per track id in a sorted map, stores the map in the section as a single JSON
 * text, and derives star totals and completion counts from it on demand. The totals are built in
 * layers: one location and mode is walked through the catalogue's ids, then summed over locations,
 * then over modes. Nothing is cached, so a changed record counts at once. A record whose id the
 * catalogue does not list stays in the map but enters no total.
 */
#include "shell/save/game_stats.h"

#include "engine/log.h"
#include "shell/catalogue/location_manager.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"
#include "shell/save/time_span.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

namespace {

constexpr LocationType kLocations[] = {LocationType::Downtown, LocationType::Construction, LocationType::Techpark};
constexpr LocationModeType kModes[] = {LocationModeType::Classic, LocationModeType::Hunter};

// The records of one location and mode, by the catalogue's story ids.
template <class F>
void ForEachLocationRecord(const GameStats& stats, LocationModeType mode, LocationType type, F&& visit) {
  if (!LocationManager::IsInited()) return;
  for (const std::string& id : LocationManager::Instance()->GetLocationIds(mode, type)) {
    // Ids without a record are skipped, so even a count with a threshold of 0 stars includes only
    // tracks that have one.
    if (const Record* record = stats.GetTrackStats(id)) visit(*record);
  }
}

}  // namespace

void GameStats::ParseData() {
  const Json& section = Section();
  // A missing key keeps the current map. A present one replaces it whole, and only after the text
  // has parsed, since Deserialize throws before the assignment.
  if (section.contains("TrackStats")) _trackStats = Deserialize(JsonUtils::GetText(section, "TrackStats", "{}"));
}

void GameStats::WriteData() {
  Section()["TrackStats"] = Serialize(_trackStats);
}

void GameStats::Migrate(const PlayerDataComponent& data) {
  for (const auto& [id, record] : data.tracks) {
    // emplace leaves an existing entry alone, so running the migration twice changes no record the
    // second time and only logs each id.
    if (_trackStats.emplace(id, record).second) continue;
    const std::string text = "Error read data: the older save's record of \"" + id + "\" is left out, the track has one";
    manager_.Hooks().LogException(text);
    engine::Log::Error(text);
  }
  SaveData();
}

bool GameStats::TrackStatsAdd(const std::string& storyName, const Record& record) {
  if (!_trackStats.emplace(storyName, record).second) return false;
  SaveData();
  return true;
}

// The pointer stays valid while other tracks are added, because map nodes do not move, but
// SetTrackStats or a new ParseData frees the record behind it.
Record* GameStats::GetTrackStats(std::string_view storyName) {
  const auto it = _trackStats.find(storyName);
  return it == _trackStats.end() ? nullptr : &it->second;
}

const Record* GameStats::GetTrackStats(std::string_view storyName) const {
  const auto it = _trackStats.find(storyName);
  return it == _trackStats.end() ? nullptr : &it->second;
}

int GameStats::GetStarsCount(std::string_view storyName) const {
  const Record* record = GetTrackStats(storyName);
  return record ? record->Stars : 0;
}

int GameStats::GetPointsCount(std::string_view storyName) const {
  const Record* record = GetTrackStats(storyName);
  return record ? record->Points : 0;
}

int GameStats::GetLocationStars(LocationModeType mode, LocationType type) const {
  int stars = 0;
  ForEachLocationRecord(*this, mode, type, [&](const Record& record) { stars += record.Stars; });
  return stars;
}

int GameStats::GetLocationTrackCompleted(LocationModeType mode, LocationType type, unsigned stars) const {
  int count = 0;
  ForEachLocationRecord(*this, mode, type, [&](const Record& record) {
    // The sign test comes first because the cast would turn a negative number into a huge one:
    // with a 32-bit int, -1 becomes 4294967295 and would pass the threshold.
    if (record.Stars >= 0 && static_cast<unsigned>(record.Stars) >= stars) ++count;
  });
  return count;
}

int GameStats::GetLocationsTrackCompleted(LocationModeType mode, unsigned stars) const {
  int count = 0;
  for (LocationType type : kLocations) count += GetLocationTrackCompleted(mode, type, stars);
  return count;
}

int GameStats::GetAllTrackCompleted(unsigned stars) const {
  int count = 0;
  for (LocationModeType mode : kModes) count += GetLocationsTrackCompleted(mode, stars);
  return count;
}

int GameStats::GetLocationsStars(LocationModeType mode) const {
  int stars = 0;
  for (LocationType type : kLocations) stars += GetLocationStars(mode, type);
  return stars;
}

int GameStats::GetAllStars() const {
  int stars = 0;
  for (LocationModeType mode : kModes) stars += GetLocationsStars(mode);
  return stars;
}

std::string GameStats::Serialize(const TrackStats& trackStats) {
  save_values::SortedJson map = save_values::SortedJson::object();
  for (const auto& [id, record] : trackStats) {
    // The time goes out as text, not as ticks, and Deserialize reads it back with ParseTimeSpan,
    // so the two formats have to stay matched.
    map[id] = {{"Points", record.Points}, {"Stars", record.Stars}, {"TimeSpan", FormatTimeSpan(record.TimeSpan)}};
  }
  return save_values::Compact(map);
}

GameStats::TrackStats GameStats::Deserialize(std::string_view text) {
  const Json map = save_values::ParseEmbedded(text, "TrackStats");
  if (!map.is_object()) throw SaveFormatError("\"TrackStats\" is not a map of records");
  TrackStats trackStats;
  for (const auto& [id, value] : map.items()) {
    if (!value.is_object()) throw SaveFormatError("the record of \"" + id + "\" is not an object");
    Record record;
    record.Points = JsonUtils::GetInt(value, "Points", 0);
    record.Stars = JsonUtils::GetInt(value, "Stars", 0);
    // A record without a time counts as zero, while a text that does not parse rejects the whole
    // map, not just this record.
    const std::string time = JsonUtils::GetText(value, "TimeSpan", "00:00:00");
    const std::optional<std::int64_t> ticks = ParseTimeSpan(time);
    if (!ticks) throw SaveFormatError("the time of \"" + id + "\" is no duration: \"" + time + "\"");
    record.TimeSpan = *ticks;
    // A parsed object cannot repeat a member name, so each id comes once.
    trackStats.emplace(id, record);
  }
  return trackStats;
}

}  // namespace freerun
