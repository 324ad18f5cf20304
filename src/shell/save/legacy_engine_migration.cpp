/*
 * Reads the previous engine's XML save and hands its values to the save sections. The constructor
 * parses the text and decides whether it is such a save at all; the Get methods then wrap their
 * lookups in Read or ReadPart, where an exception becomes a fault and the value is left out. Read
 * also counts what it got, so ReadAnyValue has a meaning only after the Get calls. Without a
 * Root/User element the Get methods change nothing, except GetOptions, which still resets consent
 * and saves.
 */
#include "shell/save/legacy_engine_migration.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/content_error.h"
#include "foundation/util/string_extensions.h"
#include "foundation/xml/xml_utils.h"
#include "shell/save/game_stats.h"
#include "shell/save/main_data.h"
#include "shell/save/options.h"
#include "shell/save/shop_data.h"
#include "shell/save/stats.h"

namespace freerun {

namespace fs = std::filesystem;

namespace {

// A required attribute's text.
std::string Text(pugi::xml_node node, const char* name) {
  return XmlUtils::ParseString(XmlUtils::Require(node, name), "");
}

// A required attribute read as an integer the old way.
int Integer(pugi::xml_node node, const char* name) {
  try {
    return ObjectTypeExtensions::AsInt(Text(node, name));
  } catch (const std::invalid_argument& e) {
    // The conversion to ContentError adds the element path and the attribute name to the fault.
    // Another standard exception passes through to ReadPart, which records its bare message.
    throw ContentError(e.what(), ElementPath(node), name);
  }
}

pugi::xml_node Element(pugi::xml_node parent, const char* name) { return XmlUtils::RequireChild(parent, name); }

// The order matters: GetStats passes the counts to SetInitialData by position, so a moved or added
// entry needs the matching change in that call.
constexpr struct {
  const char* element;
  int Stats::*value;
} kCounts[] = {{"Jumps", &Stats::JumpsCount},       {"Slides", &Stats::SlidesCount},
               {"Bonuses", &Stats::BonusCollected}, {"Coins", &Stats::CoinsCollected},
               {"Tricks", &Stats::TricksPerformed}, {"Deaths", &Stats::Death},
               {"DeathsFromHunter", &Stats::DeathByHunter}, {"KilledHunter", &Stats::HuntersKilled},
               {"GlassBroken", &Stats::GlassBroken}};

}  // namespace

bool LegacyEngineMigration::HasOldData(const fs::path& folder) {
  std::error_code ec;
  // With an error code the test returns false instead of throwing, so a path that cannot be
  // examined counts as no old data.
  return fs::is_regular_file(folder / filename, ec);
}

void LegacyEngineMigration::Clear(const fs::path& folder) {
  // A failed deletion is only logged; the file then stays, and HasOldData finds it again.
  if (const std::error_code ec = FileUtils::DeleteFile(folder / filename)) {
    engine::Log::Warning("Cannot delete " + (folder / filename).string() + ": " + ec.message());
  }
}

LegacyEngineMigration::LegacyEngineMigration(std::string_view text) {
  try {
    document_ = XmlUtils::OpenXMLDocFromString(text, true);
  } catch (const ContentError& e) {
    // document_ stays null on this path, so User() gives an empty node and the Get methods have
    // nothing to read.
    unreadable_ = std::string("the file is no XML document: ") + e.what();
    return;
  }
  const pugi::xml_node user = User();
  if (!user) {
    unreadable_ = "the element Root/User is missing";
    return;
  }
  static constexpr const char* kParts[] = {"Settings", "GameStats",  "ShopData",  "GadgetsData",
                                           "ClothesData", "Statistics"};
  // One part is enough, and it need only exist: pugixml nodes and attributes convert to true even
  // when they are empty.
  const bool holdsPart = user.attribute("Name") ||
                         std::any_of(std::begin(kParts), std::end(kParts), [&](const char* part) { return user.child(part); });
  if (!holdsPart) {
    unreadable_ = "Root/User holds none of Name, Settings, GameStats, ShopData, GadgetsData, ClothesData and Statistics";
  }
}

LegacyEngineMigration::~LegacyEngineMigration() = default;

pugi::xml_node LegacyEngineMigration::User() const {
  // child() on an empty pugixml node gives another empty node, so a missing Root needs no test of
  // its own.
  return document_ ? document_->child("Root").child("User") : pugi::xml_node();
}

void LegacyEngineMigration::GetMainData(MainData& mainData) {
  if (!User()) return;
  // Both element lookups sit in one Read: whichever is missing gives a single fault, SetCoins is
  // not called and the balance stays as it was.
  const std::optional<int> coins = Read([&] {
    return XmlUtils::ParseInt(Element(Element(User(), "GameStats"), "Coins").attribute("Value"), 0);
  });
  if (coins) mainData.SetCoins(*coins);
}

void LegacyEngineMigration::GetStats(Stats& stats) {
  if (!User()) return;
  // ReadPart, not Read, because finding the element is no value; counting it would make
  // ReadAnyValue true for a file whose numbers are all damaged.
  const std::optional<pugi::xml_node> statistics = ReadPart([&] { return Element(User(), "Statistics"); });
  if (!statistics) return;
  // The distance and each count start from what the stats already hold, so a damaged entry keeps
  // the present number while the others are taken over.
  float distance = stats.TotalRunningDistance;
  if (auto value = Read([&] { return XmlUtils::ParseFloat(Element(*statistics, "Distance").attribute("Value"), 0); })) {
    // The file's distance is a hundred times the value kept in the stats: 12345 becomes 123.45.
    distance = *value / 100;
  }
  int counts[std::size(kCounts)];
  for (std::size_t i = 0; i < std::size(kCounts); ++i) {
    counts[i] = stats.*kCounts[i].value;
    if (auto value = Read([&] {
          return XmlUtils::ParseInt(Element(*statistics, kCounts[i].element).attribute("Value"), 0);
        })) {
      counts[i] = *value;
    }
  }
  stats.SetInitialData(distance, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6],
                       counts[7], counts[8]);
  stats.SaveData();
}

void LegacyEngineMigration::GetOptions(Options& options) {
  // The player confirms consent again after an import.
  options.GDPR = false;
  if (User()) {
    if (const auto settings = ReadPart([&] { return Element(User(), "Settings"); })) {
      // Each option has its own Read, so one damaged attribute leaves that option as it is and the
      // rest are still applied.
      auto apply = [&](auto& target, auto read) {
        if (auto value = Read(read)) target = *value;
      };
      apply(options.MusicLevel, [&] { return XmlUtils::ParseFloat(settings->attribute("VolMusic"), 0); });
      apply(options.SoundLevel, [&] { return XmlUtils::ParseFloat(settings->attribute("VolSound"), 0); });
      // The file holds mute flags and the options hold on switches, hence the inversion: MuteMusic
      // true gives Music false.
      apply(options.Music, [&] { return !XmlUtils::ParseBool(settings->attribute("MuteMusic"), true); });
      apply(options.Sound, [&] { return !XmlUtils::ParseBool(settings->attribute("MuteSound"), true); });
      apply(options.CurrentLocaleIndex, [&] { return XmlUtils::ParseInt(settings->attribute("CurrentLocal"), 0); });
    }
  }
  options.SaveData();
}

void LegacyEngineMigration::GetGameStats(GameStats& gameStats) {
  if (!User()) return;
  const std::optional<pugi::xml_node> stats = ReadPart([&] { return Element(User(), "GameStats"); });
  if (!stats) return;
  // Three lists keyed by track id are merged here. records[id] makes the record on first use, so a
  // track found in only one list has zeros in the other fields.
  GameStats::TrackStats records;
  auto each = [&](const char* list, auto&& apply) {
    for (pugi::xml_node entry : stats->child(list).children()) {
      if (entry.type() != pugi::node_element) continue;
      // The lambda returns true because Read needs a value to hold and to count.
      Read([&] {
        apply(entry);
        return true;
      });
    }
  };
  each("PointsRecord", [&](pugi::xml_node entry) {
    const std::string id = Text(entry, "TrackID");
    // A plain "0" makes no record, so a track with zero points and stars and no time entry stays
    // out of the map. The right side of the assignment is evaluated first, so a number that fails
    // to parse leaves no empty record behind.
    if (Text(entry, "Value") != "0") records[id].Points = Integer(entry, "Value");
  });
  each("TimeRecord", [&](pugi::xml_node entry) {
    const std::string id = Text(entry, "TrackID");
    // Widened to 64 bits before multiplying, so large minutes do not overflow an int. For 1
    // minute, 2 seconds and 345 milliseconds this gives 62345, which becomes 623450000 ticks
    // below.
    const std::int64_t milliseconds = std::int64_t{Integer(entry, "Minutes")} * 60000 +
                                      std::int64_t{Integer(entry, "Seconds")} * 1000 + Integer(entry, "Miliseconds");
    records[id].TimeSpan = milliseconds * 10'000;
  });
  each("StarsRecord", [&](pugi::xml_node entry) {
    const std::string id = Text(entry, "TrackID");
    if (Text(entry, "Value") != "0") records[id].Stars = Integer(entry, "Value");
  });
  // This replaces the whole map, unlike GameStats::Migrate, which merges and keeps the records
  // already there.
  gameStats.SetTrackStats(std::move(records));
  gameStats.SaveData();
}

void LegacyEngineMigration::GetShopData(ShopData& shopData) {
  if (!User()) return;
  // A missing ShopData has no children, so it is passed over without a fault. The category names
  // are not looked at; only the items below them count.
  for (pugi::xml_node category : User().child("ShopData").children()) {
    for (pugi::xml_node item : category.children()) {
      if (item.type() != pugi::node_element) continue;
      Read([&] {
        shopData.Add(Text(item, "ID"), Integer(item, "Count"), false);
        return true;
      });
    }
  }
  // Runs after the items have been added, since an id that Equip refuses is reported as not owned.
  // The fault concerns that entry only, and the next ones are still equipped.
  auto equip = [&](const char* list, const char* attribute) {
    for (pugi::xml_node entry : User().child(list).children()) {
      if (entry.type() != pugi::node_element) continue;
      Read([&] {
        const std::string id = Text(entry, attribute);
        if (!shopData.Equip(id)) throw ContentError("equipped item \"" + id + "\" is not owned", ElementPath(entry));
        return true;
      });
    }
  };
  equip("GadgetsData", "First");
  equip("ClothesData", "ID");
}

std::map<std::string, std::string> LegacyEngineMigration::GetMisc() {
  std::map<std::string, std::string> misc;
  if (!User()) return misc;
  const pugi::xml_node user = User();
  const struct {
    const char* key;
    pugi::xml_node node;
    const char* attribute;
  } entries[] = {{"User", user, "Name"},
                 {"Intro", user.child("Settings"), "Intro"},
                 {"SteamLocal", user.child("Settings"), "SteamLocal"},
                 {"ShowRating", user.child("Settings"), "ShowRating"},
                 {"showDialog", user.child("Settings"), "showDialog"},
                 {"Rating", user.child("GameStats").child("Rating"), "Value"},
                 {"SpendMoney", user.child("Statistics").child("SpendMoney"), "Value"},
                 {"DeathBoneBreak", user.child("Statistics").child("DeathBoneBreak"), "Value"}};
  for (const auto& entry : entries) {
    if (auto value = Read([&] {
          // A missing element is an empty node with no path of its own, so the fault names the key
          // and gives the path of the user element instead.
          if (!entry.node) throw ContentError(std::string("the element of \"") + entry.key + "\" is missing", ElementPath(user));
          return Text(entry.node, entry.attribute);
        })) {
      // Values stay plain text, and one that could not be read leaves its key out of the map
      // instead of storing an empty text.
      misc[entry.key] = *value;
    }
  }
  return misc;
}

}  // namespace freerun
