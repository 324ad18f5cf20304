#pragma once
// Per-track records ("GameStats": "TrackStats", the map as compact JSON text) and the star counts over
// locations, modes and all tracks.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shell/catalogue/location_info.h"
#include "shell/save/base_user_holder.h"

namespace freerun {

struct Record {
  int Points = 0;
  // 0 to 3.
  int Stars = 0;
  // The track time in 100-nanosecond ticks.
  std::int64_t TimeSpan = 0;
};

class GameStats : public BaseUserHolder {
 public:
  using TrackStats = std::map<std::string, Record, std::less<>>;
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  std::string_view JSONName() const override { return "GameStats"; }
  // Adds every record of the older save under its id; an id already present keeps its record.
  void Migrate(const PlayerDataComponent& data) override;

  // Adds a record and saves; false (and nothing changes) when the id has one already.
  bool TrackStatsAdd(const std::string& storyName, const Record& record);
  // The record, which the caller may change in place before saving; nothing without one.
  Record* GetTrackStats(std::string_view storyName);
  const Record* GetTrackStats(std::string_view storyName) const;
  int GetStarsCount(std::string_view storyName) const;
  int GetPointsCount(std::string_view storyName) const;
  // Replaces the map without saving.
  void SetTrackStats(TrackStats trackStats) { _trackStats = std::move(trackStats); }
  const TrackStats& trackStats() const { return _trackStats; }

  // Stars of the records whose ids are stories of that location in that mode (both groups, from the location
  // catalogue); 0 without the catalogue.
  int GetLocationStars(LocationModeType mode, LocationType type) const;
  // The number of those records with at least `stars` stars.
  int GetLocationTrackCompleted(LocationModeType mode, LocationType type, unsigned stars) const;
  // Sums over the three locations, then over both modes.
  int GetLocationsTrackCompleted(LocationModeType mode, unsigned stars) const;
  int GetAllTrackCompleted(unsigned stars) const;
  int GetLocationsStars(LocationModeType mode) const;
  int GetAllStars() const;

  // The map as the section writes it, and back (SaveFormatError for text that is no such map).
  static std::string Serialize(const TrackStats& trackStats);
  static TrackStats Deserialize(std::string_view text);

 private:
  TrackStats _trackStats;
};

}  // namespace freerun
