#pragma once
// The location and story catalogue "Commons/list_paid_mob.xml", read once at start-up: reward templates
// (coins per star count), every location in each mode with its unlock rule and story groups, and the coin
// settings. Nothing writes it afterwards.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "shell/abstract_manager.h"
#include "shell/catalogue/coins_system.h"
#include "shell/catalogue/location_info.h"

namespace freerun {

class LocationManager : public AbstractManager<LocationManager> {
 public:
  static constexpr const char* kManagerName = "freerun::LocationManager";
  static constexpr const char* kFolder = "Commons";
  static constexpr const char* ListFilename = "list_paid_mob.xml";

  // Star count to coins.
  using Rewards = std::map<int, int>;

  // Reads a catalogue document; throws ContentError naming the element (and attribute) at the first fault.
  void Read(pugi::xml_node document);

  // Lookups; nothing for a key the catalogue lacks.
  const LocationInfo* GetLocationInfo(LocationType type, LocationModeType mode) const;
  const StoryInfo* GetStoryInfo(std::string_view id) const;
  const Rewards* GetRewards(std::string_view rewardTemplate) const;
  // The story ids of every group of that location, group by group in file order; empty for a location the
  // catalogue lacks.
  std::vector<std::string> GetLocationIds(LocationModeType mode, LocationType type) const;

  // Type by the first of "DOWNTOWN", "CONSTRUCTION", "TECHPARK" the id contains; Hunter mode when it contains
  // "_HUNTER". Nothing when it names no location type.
  static std::optional<LocationLocator> ParseLocationId(std::string_view locationId);

  const std::map<LocationType, std::map<LocationModeType, LocationInfo>>& locations() const { return locationInfos_; }
  const std::map<std::string, Rewards, std::less<>>& rewards() const { return rewards_; }
  const CoinsSystem& coinsSystem() const { return coinsSystem_; }

 protected:
  // Opens "Commons"/ListFilename under the content root and reads it; a fault is logged naming the file.
  bool InitInternal() override;

 private:
  void ReadTemplates(pugi::xml_node templates);
  void ReadLocation(pugi::xml_node location);
  StoryInfo ReadStory(pugi::xml_node story, StoryType type);
  void ReadCoinSettings(pugi::xml_node coinSettings);

  std::map<std::string, Rewards, std::less<>> rewards_;
  std::map<LocationType, std::map<LocationModeType, LocationInfo>> locationInfos_;
  std::map<std::string, StoryInfo, std::less<>> allStoryInfos_;
  CoinsSystem coinsSystem_;
};

}  // namespace freerun
