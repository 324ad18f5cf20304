/*
 * Loads the game's store and location managers, then compares what they hold with each other, with
 * their raw XML and with the files of the pack. The managers answer whether a thing exists, while
 * a second parse with pugixml supplies the elements that faults point at. Data passes between the
 * steps through two members: the item ids gathered from the store, which the story and trick area
 * checks look up, and the level names collected while walking the stories, which the search for
 * unplayed levels needs complete. A catalogue that fails to load yields one fault, and the checks
 * that depend on it are skipped.
 */
#include "catalogue_check.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/log.h"
#include "foundation/util/quoted_text.h"
#include "level/build/current_track_info.h"
#include "level/play/level_services.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"

namespace freerun::tools {

namespace {

constexpr const char* kGadget = "GADGET_FORCEBLASTER";
constexpr std::string_view kHunterSuffix = "_HUNTER";
constexpr LocationType kLocations[] = {LocationType::Downtown, LocationType::Construction, LocationType::Techpark};
constexpr LocationModeType kModes[] = {LocationModeType::Classic, LocationModeType::Hunter};
constexpr CoinType kCoins[] = {CoinType::CT_DEFAULT, CoinType::CT_BRONZE, CoinType::CT_GOLD};

class CatalogueChecker {
 public:
  // The faults and the report are kept by reference, so both must outlive the checker. The root is
  // its own copy.
  CatalogueChecker(std::filesystem::path root, ContentFaults& faults, ContentReport& report)
      : root_(std::move(root)), faults_(faults), report_(report) {}

  void Run() {
    const bool store = Load<StoreManager>(std::string("Commons/") + StoreManager::FilePath);
    const bool locations = Load<LocationManager>(std::string("Commons/") + LocationManager::ListFilename);
    if (store) {
      // The ids are gathered before CheckStore because HasItem reads them there, and again later
      // for stories and trick areas. Gear is not gathered, so HasItem answers false for any gear
      // id.
      for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gadgets}) {
        for (const Item& item : StoreManager::Instance()->GetItems(type)) itemIds_[type].insert(item.Id);
      }
      CheckStore();
    }
    if (locations) {
      // The flag tells CheckStory whether the gathered ids mean anything. The locations are still
      // checked when the store failed.
      CheckLocations(store);
      // Must follow CheckLocations, which fills played_. With that set still empty, every level
      // with a track would be reported as unplayed.
      CheckEveryLevelIsPlayed();
    }
    if (store) CheckTrickAreas();
    // The managers are reached through Instance() by the checks above, so they are cleared only
    // after the last of them.
    StoreManager::Clear();
    LocationManager::Clear();
  }

 private:
  // The manager as the game makes it; its logged error names the element of the first fault.
  template <class Manager>
  bool Load(const std::string& file) {
    // The capture has to exist before Init runs, since the error text is read back from its
    // records.
    engine::LogCapture capture;
    const bool loaded = Manager::Init() != nullptr;
    if (!loaded) {
      std::string error;
      for (const engine::LogRecord& record : capture.Records()) {
        // Each later error overwrites the earlier one, so the fault quotes the last error logged.
        if (record.level >= engine::LogLevel::Error) error = record.text;
      }
      faults_.Add(file, std::string_view(), "does not load: " + error);
    }
    return loaded;
  }

  // The parse result is not looked at: a file that cannot be read gives a document without the
  // expected elements, and lookups in it return null nodes. Callers keep the returned document
  // alive for as long as they use its nodes.
  pugi::xml_document Open(const std::string& file) {
    pugi::xml_document doc;
    doc.load_file((root_ / file).c_str());
    return doc;
  }

  void CheckStore() {
    const std::string file = std::string("Commons/") + StoreManager::FilePath;
    const StoreManager& store = *StoreManager::Instance();
    const pugi::xml_document doc = Open(file);
    // The elements of each item id in the file's order, found once: the n-th item of an id is its n-th.
    std::unordered_map<std::string, std::vector<pugi::xml_node>> elements;
    for (pugi::xpath_node named : doc.select_nodes("//*[@Name]")) {
      const pugi::xml_node node = named.node();
      // Named elements directly under Shop are left out, so an item id that equals such a name
      // still finds its own element at position 0.
      if (node.parent() != doc.child("Shop")) elements[node.attribute("Name").value()].push_back(node);
    }
    const auto element = [&](const std::string& id, std::size_t copy) {
      const auto found = elements.find(id);
      // An unknown id or a copy beyond those found gives a null node instead of reading past the
      // end of the list.
      return found == elements.end() || copy >= found->second.size() ? pugi::xml_node() : found->second[copy];
    };
    std::unordered_map<std::string, std::size_t> copies;
    for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gadgets, StoreItemType::Gear}) {
      for (const Item& item : store.GetItems(type)) {
        ++report_.storeItems;
        // The postfix increment yields how often the id was seen before: 0 for the first listing,
        // 1 for the second. An id listed three times therefore gives two faults. The counter is
        // shared by the three item types, so one id used for both a trick and a piece of gear is
        // reported too.
        const std::size_t copy = copies[item.Id]++;
        if (copy > 0) faults_.Add(file, element(item.Id, copy), "item " + Quoted(item.Id) + " is listed twice");
      }
    }
    for (const Item& gear : store.GetItems(StoreItemType::Gear)) {
      std::error_code ec;
      // With an error code the test returns false instead of throwing, so a path that cannot be
      // examined is reported like an absent model.
      if (!std::filesystem::is_regular_file(root_ / "Models" / (gear.Id + ".xml"), ec)) {
        faults_.Add(file, element(gear.Id, 0),
                    "gear " + Quoted(gear.Id) + " has no model file Models/" + ShortText(gear.Id) + ".xml");
      }
    }
    if (!HasItem(StoreItemType::Gadgets, kGadget)) {
      faults_.Add(file, "Shop", std::string("the gadget ") + kGadget + " is missing");
    }
    for (const char* trick : kStartingTricks) {
      if (!HasItem(StoreItemType::Tricks, trick)) {
        faults_.Add(file, "Shop", std::string("the starting trick ") + trick + " is missing");
      }
    }
  }

  bool HasItem(StoreItemType type, const std::string& id) const {
    // Uses find rather than operator[], which would not compile in a const method and would add an
    // empty set for a type that was never gathered.
    const auto ids = itemIds_.find(type);
    return ids != itemIds_.end() && ids->second.count(id) > 0;
  }

  void CheckLocations(bool storeLoaded) {
    const std::string file = std::string("Commons/") + LocationManager::ListFilename;
    const LocationManager& catalogue = *LocationManager::Instance();
    // Three types in two modes make six lookups. Each one either adds a fault or raises the
    // location count, so a full catalogue adds 6 to the report.
    for (LocationType type : kLocations) {
      for (LocationModeType mode : kModes) {
        if (!catalogue.GetLocationInfo(type, mode)) {
          faults_.Add(file, "LocationList/Locations",
                      std::string("no location of type ") + std::string(EnumName(type)) +
                          (mode == LocationModeType::Hunter ? " in Hunter mode" : " in Classic mode"));
        } else {
          ++report_.locations;
        }
      }
    }
    const pugi::xml_document doc = Open(file);
    const pugi::xml_node root = doc.child("LocationList");
    for (pugi::xml_node reward : root.child("Templates").children("Reward")) {
      const LocationManager::Rewards* coins = catalogue.GetRewards(reward.attribute("Name").value());
      for (int stars = 1; stars <= 3; ++stars) {
        // A template the manager does not know gives a null pointer and is passed over here. For a
        // known one, coins for 1 and 3 stars only produce a single fault, for 2 stars.
        if (coins && !coins->count(stars)) {
          faults_.Add(file, reward, "gives no coins for " + std::to_string(stars) + " stars");
        }
      }
    }
    for (pugi::xml_node location : root.child("Locations").children()) {
      // Comments and elements without attributes are not treated as locations.
      if (location.type() != pugi::node_element || !location.first_attribute()) continue;
      CheckRule(file, location, catalogue);
      const auto locator = LocationManager::ParseLocationId(location.attribute("Name").value());
      for (pugi::xml_node group : location.child("Groups").children()) {
        if (group.type() != pugi::node_element) continue;
        // Any group name other than BONUS counts as a main story group.
        const StoryType storyType = std::string_view(group.attribute("Name").value()) == "BONUS" ? StoryType::Bonus : StoryType::Story;
        // The index counts story elements only, since other nodes are skipped before it is raised.
        // The third story gets index 2 even with a comment in front of it, and reordering the
        // stories changes the level each one names.
        int index = 0;
        for (pugi::xml_node story : group.children()) {
          if (story.type() != pugi::node_element) continue;
          CheckStory(file, story, catalogue, storeLoaded);
          const std::optional<std::string> level = CurrentTrackInfo::LevelFileName(locator->locationType, storyType, index++);
          // Recorded before the file is looked for. The name is built without the location mode,
          // so Classic and Hunter groups of the same type share their level names, and the set
          // keeps each once.
          if (level) played_.insert(*level);
          std::error_code ec;
          if (level && !std::filesystem::is_regular_file(root_ / "LevelXmls" / *level, ec)) {
            faults_.Add(file, story,
                        "its place in the group names the level LevelXmls/" + *level + ", which does not exist");
          }
          // The story screen shows a Hunter-mode story with its Classic twin's icon.
          std::string icon = story.attribute("Name").value();
          // The suffix has 7 characters, so "TRACK_HUNTER" shrinks from 12 to 5 and looks for the
          // icon "TRACK". Names without the suffix are used unchanged.
          if (icon.ends_with(kHunterSuffix)) icon.resize(icon.size() - kHunterSuffix.size());
          if (!std::filesystem::is_regular_file(root_ / "Icons" / "Stories" / (icon + ".json"), ec)) {
            faults_.Add(file, story, "has no icon Icons/Stories/" + ShortText(icon) + ".json");
          }
        }
      }
    }
    for (const auto& [type, system] : std::map<CoinsSystemType, const char*>{{CoinsSystemType::CST_DEFAULT, "default"},
                                                                               {CoinsSystemType::CST_AFTER_VIDEO, "CoinsAfterVideo"}}) {
      const CoinsSystemSettings* settings = catalogue.coinsSystem().Get(type);
      // An absent system is reported once, and the continue keeps the coin loop from using the
      // null pointer.
      if (!settings) {
        faults_.Add(file, "LocationList/CoinSettings", std::string("the ") + system + " coins system is missing");
        continue;
      }
      for (CoinType coin : kCoins) {
        if (!settings->GetCoinsSettings(coin)) {
          // Of the kinds in kCoins, CT_BRONZE is the one that reaches the last label, Ruby.
          faults_.Add(file, "LocationList/CoinSettings",
                      std::string("the ") + system + " coins system lacks the " +
                          (coin == CoinType::CT_DEFAULT ? "plain" : coin == CoinType::CT_GOLD ? "Gold" : "Ruby") + " coin");
        }
      }
    }
  }

  static std::string_view EnumName(LocationType type) {
    for (const auto& entry : EnumNames<LocationType>::values) {
      if (entry.value == type) return entry.name;
    }
    // A type without an entry in the name table still gives a printable message.
    return "?";
  }

  void CheckRule(const std::string& file, pugi::xml_node owner, const LocationManager& catalogue) {
    // An owner without a star condition yields a null node, whose attributes read as empty
    // strings. Neither subject matches then, so having no condition is accepted.
    const pugi::xml_node stars = owner.child("Conditions").child("Stars");
    const std::string_view subject = stars.attribute("Subject").value();
    const std::string name = stars.attribute("Name").value();
    if (subject == "Track" && !catalogue.GetStoryInfo(name)) {
      faults_.Add(file, stars, "names no story " + Quoted(name));
    } else if (subject == "Location") {
      const auto locator = LocationManager::ParseLocationId(name);
      // Only ids that parse are looked up. One that ParseLocationId rejects adds no fault here.
      if (locator && !catalogue.GetLocationInfo(locator->locationType, locator->locationModeType)) {
        faults_.Add(file, stars, "names no location " + Quoted(name) + " of the catalogue");
      }
    }
  }

  void CheckStory(const std::string& file, pugi::xml_node story, const LocationManager& catalogue, bool storeLoaded) {
    CheckRule(file, story, catalogue);
    const std::string reward = story.child("Reward").attribute("Template").value();
    if (!catalogue.GetRewards(reward)) {
      faults_.Add(file, story.child("Reward"), "names no reward template " + Quoted(reward));
    }
    // Without the store the id set is empty, and each trick of each story would be reported as
    // unknown.
    if (!storeLoaded) return;
    for (pugi::xml_node trick : story.child("Tricks").children()) {
      if (trick.type() != pugi::node_element) continue;
      const std::string id = trick.attribute("Name").value();
      if (!HasItem(StoreItemType::Tricks, id)) {
        faults_.Add(file, trick, "names no trick " + Quoted(id) + " of the store");
      }
    }
  }

  // A level that no story's place names is never played, however sound it is.
  void CheckEveryLevelIsPlayed() {
    const std::string catalogue = std::string("Commons/") + LocationManager::ListFilename;
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) {
      if (!doc.child("Root").child("Track")) return;  // a build or object file
      // played_ holds bare file names, so the folder is dropped first: "LevelXmls/a.xml" is looked
      // up as "a.xml".
      const std::string name = std::filesystem::path(file).filename().string();
      if (played_.count(name) == 0) {
        faults_.Add(file, std::string_view(),
                    "no story of " + catalogue + " plays this level: a story's place in its location's group names "
                    "its level file");
      }
    });
  }

  // Trick areas name the store trick whose ownership turns them on.
  void CheckTrickAreas() {
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) {
      // Matches at any depth, whatever the element is called, but only where both attributes are
      // present: a trick area without ItemName is not examined.
      for (pugi::xpath_node hit : doc.select_nodes("//*[@Type='Trick'][@ItemName]")) {
        const std::string id = hit.node().attribute("ItemName").value();
        if (!HasItem(StoreItemType::Tricks, id)) {
          faults_.Add(file, hit.node(), "trick area names no trick " + Quoted(id) + " of the store");
        }
      }
    });
  }

  std::filesystem::path root_;
  ContentFaults& faults_;
  ContentReport& report_;
  // The store's tricks and gadgets by id.
  std::map<StoreItemType, std::unordered_set<std::string>> itemIds_;
  // The level files the catalogue's stories play, in either mode.
  std::set<std::string> played_;
};

}  // namespace

void CheckCatalogues(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report) {
  CatalogueChecker(root, faults, report).Run();
}

}  // namespace freerun::tools
