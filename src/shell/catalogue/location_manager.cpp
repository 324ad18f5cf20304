/*
 * Turns the catalogue document into lookup maps for reward templates, locations, stories and coin
 * settings. InitInternal opens the file and passes it to Read, which works through the sections
 * and fills the maps as it goes; a duplicate key raises ContentError, which ReadCatalogueFile
 * logs. ReadLocation builds a location with its groups and stories, and also files each story in
 * an index by id. The getters then only search these maps and hand out pointers into them, so the
 * manager must outlive their users.
 */
#include "shell/catalogue/location_manager.h"

#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"
#include "shell/catalogue/catalogue_file.h"

namespace freerun {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

[[noreturn]] void Fail(pugi::xml_node node, const std::string& detail) { throw ContentError(detail, ElementPath(node)); }

std::string RequiredText(pugi::xml_node node, const char* name) {
  return XmlUtils::ParseString(XmlUtils::Require(node, name), "");
}

int RequiredInt(pugi::xml_node node, const char* name) { return XmlUtils::ParseInt(XmlUtils::Require(node, name), 0); }

LocationLocator LocatorOf(pugi::xml_node node, const char* attribute) {
  const pugi::xml_attribute attr = XmlUtils::Require(node, attribute);
  const std::optional<LocationLocator> locator = LocationManager::ParseLocationId(attr.value());
  // An unknown id is reported with the attribute as well as the element, because the same check
  // serves a location's own Name and the Name inside a Stars rule.
  if (!locator) {
    throw ContentError("location id " + Quoted(attr.value()) + " names none of DOWNTOWN, CONSTRUCTION, TECHPARK",
                       ElementPath(node), attribute);
  }
  return *locator;
}

// The unlock rule of a location or a story, whose own UnlockPrice is `price`.
std::optional<UnlockInfo> ReadUnlock(pugi::xml_node owner, int price) {
  const pugi::xml_node conditions = owner.child("Conditions");
  if (!conditions) return std::nullopt;
  if (const pugi::xml_node stars = conditions.child("Stars")) {
    StarsLocationUnlockInfo rule;
    rule.Stars = RequiredInt(stars, "Required");
    // A Subject other than Track or Location leaves both StoryId and Locator empty, which
    // IsItemLocked takes as stars over all tracks.
    const std::string_view subject = stars.attribute("Subject").value();
    if (subject == "Track") {
      rule.StoryId = RequiredText(stars, "Name");
    } else if (subject == "Location") {
      rule.Locator = LocatorOf(stars, "Name");
    }
    // A star rule keeps the owner's UnlockPrice as its price, while a payment rule takes the price
    // from its own Required and ignores UnlockPrice.
    return UnlockInfo{std::move(rule), price};
  }
  if (const pugi::xml_node payment = conditions.child("Payment")) {
    return UnlockInfo{std::nullopt, RequiredInt(payment, "Required")};
  }
  return std::nullopt;
}

// Any unlisted name becomes the default system, so two sections with different unlisted names
// collide and the second is rejected as a duplicate.
CoinsSystemType CoinsSystemOf(std::string_view name) {
  if (name == "CoinsAfterVideo") return CoinsSystemType::CST_AFTER_VIDEO;
  if (name == "CoinsAfterPush") return CoinsSystemType::CST_AFTER_PUSH;
  return CoinsSystemType::CST_DEFAULT;
}

// Ruby maps to CT_BRONZE. Unlisted types share CT_DEFAULT, so only one of them can appear within a
// coins system.
CoinType CoinOf(std::string_view type) {
  if (type == "Gold") return CoinType::CT_GOLD;
  if (type == "Ruby") return CoinType::CT_BRONZE;
  return CoinType::CT_DEFAULT;
}

}  // namespace

bool LocationManager::InitInternal() {
  return ReadCatalogueFile(kFolder, ListFilename, "Location catalogue", [this](pugi::xml_node document) { Read(document); });
}

void LocationManager::Read(pugi::xml_node document) {
  const pugi::xml_node root = document.child("LocationList");
  if (!root) throw ContentError("the root element \"LocationList\" is missing");
  ReadTemplates(XmlUtils::RequireChild(root, "Templates"));
  const pugi::xml_node locations = XmlUtils::RequireChild(root, "Locations");
  const pugi::xml_node coinSettings = XmlUtils::RequireChild(root, "CoinSettings");
  for (pugi::xml_node location : locations.children()) {
    // Elements without attributes are passed over, whereas one with attributes must carry a valid
    // Name.
    if (location.type() == pugi::node_element && location.first_attribute()) ReadLocation(location);
  }
  ReadCoinSettings(coinSettings);
}

void LocationManager::ReadTemplates(pugi::xml_node templates) {
  for (pugi::xml_node reward : templates.children("Reward")) {
    const std::string name = RequiredText(reward, "Name");
    Rewards coins;
    for (pugi::xml_node entry : reward.children()) {
      if (entry.type() != pugi::node_element) continue;
      // The entry's element name is not looked at; only Count and Coins matter. A count may appear
      // once per template, since it is the key of the map.
      const int count = XmlUtils::ParseInt(entry.attribute("Count"), 0);
      if (!coins.emplace(count, XmlUtils::ParseInt(entry.attribute("Coins"), 0)).second) {
        Fail(entry, "star count " + std::to_string(count) + " is listed twice in reward template " + Quoted(name));
      }
    }
    if (!rewards_.emplace(name, std::move(coins)).second) Fail(reward, "reward template " + Quoted(name) + " is listed twice");
  }
}

void LocationManager::ReadLocation(pugi::xml_node node) {
  LocationInfo location;
  location.Name = RequiredText(node, "Name");
  const LocationLocator locator = LocatorOf(node, "Name");
  location.Type = locator.locationType;
  location.ModeType = locator.locationModeType;
  const int price = XmlUtils::ParseInt(node.attribute("UnlockPrice"), 0);
  location.Unlock = ReadUnlock(node, price);
  location.IconId = location.Name;
  // With UnlockPrice 500 and no Conditions, IsLocked is true while Unlock is empty; with
  // UnlockPrice 0 and a star rule it is the other way round.
  location.IsLocked = price >= 1;
  for (pugi::xml_node group : XmlUtils::RequireChild(node, "Groups").children()) {
    if (group.type() != pugi::node_element) continue;
    // Only BONUS gives the bonus type. Every other group name counts as a story group, so a
    // location can hold at most one of each.
    const StoryType type = RequiredText(group, "Name") == "BONUS" ? StoryType::Bonus : StoryType::Story;
    std::vector<StoryInfo> stories;
    for (pugi::xml_node story : group.children()) {
      if (story.type() != pugi::node_element) continue;
      StoryInfo info = ReadStory(story, type);
      // Story ids must be unique over the whole catalogue, not just within a location. The index
      // takes a copy first, because the next step moves info into the group.
      if (!allStoryInfos_.emplace(info.Name, info).second) Fail(story, "story id " + Quoted(info.Name) + " is listed twice");
      stories.push_back(std::move(info));
    }
    if (!location.AddStories(type, std::move(stories))) {
      Fail(group, "location " + Quoted(location.Name) + " has two groups of the " +
                      std::string(type == StoryType::Bonus ? "bonus" : "story") + " type");
    }
  }
  // The key is type and mode together, so DOWNTOWN and DOWNTOWN_HUNTER can stand side by side. The
  // location is copied rather than moved because the error text still needs its Name.
  if (!locationInfos_[location.Type].emplace(location.ModeType, location).second) {
    Fail(node, "location " + Quoted(location.Name) + " repeats a location type and mode listed before");
  }
}

StoryInfo LocationManager::ReadStory(pugi::xml_node story, StoryType type) {
  StoryInfo info;
  info.Name = RequiredText(story, "Name");
  info.Type = type;
  for (pugi::xml_node trick : XmlUtils::RequireChild(story, "Tricks").children()) {
    if (trick.type() == pugi::node_element) info.TrickIds.push_back(RequiredText(trick, "Name"));
  }
  info.Unlock = ReadUnlock(story, XmlUtils::ParseInt(story.attribute("UnlockPrice"), 0));
  // The template name is stored without being checked against rewards_, so GetRewards can return
  // null for it.
  info.RewardTemplate = RequiredText(XmlUtils::RequireChild(story, "Reward"), "Template");
  return info;
}

void LocationManager::ReadCoinSettings(pugi::xml_node coinSettings) {
  for (pugi::xml_node system : coinSettings.children()) {
    if (system.type() != pugi::node_element) continue;
    CoinsSystemSettings settings(CoinsSystemOf(RequiredText(system, "Name")));
    for (pugi::xml_node coin : system.children()) {
      if (coin.type() != pugi::node_element) continue;
      CoinsSettings values;
      values.nominal = XmlUtils::ParseInt(coin.attribute("Nominal"), 0);
      values.chance = XmlUtils::ParseFloat(coin.attribute("Chance"), 0);
      values.count = XmlUtils::ParseInt(coin.attribute("Count"), 0);
      // The values are added under the mapped coin kind, while the error quotes the type as
      // written in the file.
      if (!settings.Add(CoinOf(RequiredText(coin, "Type")), values)) {
        Fail(coin, "coin type " + Quoted(coin.attribute("Type").value()) + " is set twice in its coins system");
      }
    }
    if (!coinsSystem_.Add(std::move(settings))) Fail(system, "coins system " + Quoted(system.attribute("Name").value()) + " is listed twice");
  }
}

// Uses find at both levels, as operator[] would insert empty entries and is not available on a
// const map.
const LocationInfo* LocationManager::GetLocationInfo(LocationType type, LocationModeType mode) const {
  const auto byType = locationInfos_.find(type);
  if (byType == locationInfos_.end()) return nullptr;
  const auto byMode = byType->second.find(mode);
  return byMode == byType->second.end() ? nullptr : &byMode->second;
}

const StoryInfo* LocationManager::GetStoryInfo(std::string_view id) const {
  const auto it = allStoryInfos_.find(id);
  // This is the index's copy of the story, a different object from the one inside LocationInfo, so
  // compare stories by Name and not by address.
  return it == allStoryInfos_.end() ? nullptr : &it->second;
}

const LocationManager::Rewards* LocationManager::GetRewards(std::string_view rewardTemplate) const {
  const auto it = rewards_.find(rewardTemplate);
  return it == rewards_.end() ? nullptr : &it->second;
}

std::vector<std::string> LocationManager::GetLocationIds(LocationModeType mode, LocationType type) const {
  std::vector<std::string> ids;
  // GetLocationInfo takes type before mode, the reverse of this method's parameters.
  if (const LocationInfo* location = GetLocationInfo(type, mode)) {
    for (const StoryInfo* story : location->CurrentStoryInfos()) ids.push_back(story->Name);
  }
  return ids;
}

// The match is by substring and case-sensitive: "TECHPARK_HUNTER" gives Techpark in Hunter mode,
// and the story id "DOWNTOWN_STORY_01" gives Downtown in Classic mode.
std::optional<LocationLocator> LocationManager::ParseLocationId(std::string_view locationId) {
  LocationLocator locator;
  if (locationId.find("DOWNTOWN") != std::string_view::npos) {
    locator.locationType = LocationType::Downtown;
  } else if (locationId.find("CONSTRUCTION") != std::string_view::npos) {
    locator.locationType = LocationType::Construction;
  } else if (locationId.find("TECHPARK") != std::string_view::npos) {
    locator.locationType = LocationType::Techpark;
  } else {
    return std::nullopt;
  }
  locator.locationModeType =
      locationId.find("_HUNTER") != std::string_view::npos ? LocationModeType::Hunter : LocationModeType::Classic;
  return locator;
}

}  // namespace freerun
