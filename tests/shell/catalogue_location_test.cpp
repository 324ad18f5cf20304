// The location and story catalogue: the pack's file and a fixture read field by field, the type and mode of a
// location id, the unlock rules, the coin settings, and malformed catalogues failing with the element named.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/catalogue/location_manager.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// Runs the shared LocationManager over three sources: the game's own content folder, the fixture a
// test starts with, and small catalogues written into the test's data folder. Init reads
// Commons/list_paid_mob.xml under the root given to ResourceManager, so a test that brings its own
// file calls Clear, then SetRoot, then Init. A good file is checked through the lookups, which
// answer null or an empty result for what is not there. A bad one must make Init return null and
// log a message, which a LogCapture opened before Init holds.
class LocationCatalogueTest : public ShellTest {
 protected:
  // The instance is dereferenced unchecked, so a successful Init must come first.
  const LocationManager& Catalogue() const { return *LocationManager::Instance(); }
};

TEST_F(LocationCatalogueTest, ThePacksCatalogueHasEveryLocationInBothModes) {
  // This must come before Catalogue(), which would otherwise give the fixture's data.
  UseCatalogues(FREERUN_CONTENT_DIR);
  const LocationManager& catalogue = Catalogue();
  for (LocationType type : {LocationType::Downtown, LocationType::Construction, LocationType::Techpark}) {
    for (LocationModeType mode : {LocationModeType::Classic, LocationModeType::Hunter}) {
      // Three types by two modes make six lookups, and none may be null. The loop over the level
      // files below relies on that when it dereferences the classic ones unchecked.
      const LocationInfo* location = catalogue.GetLocationInfo(type, mode);
      ASSERT_NE(location, nullptr);
      EXPECT_EQ(location->Type, type);
      EXPECT_EQ(location->ModeType, mode);
      EXPECT_EQ(location->IconId, location->Name);
      EXPECT_NE(location->Stories(StoryType::Story), nullptr);
      EXPECT_NE(location->Stories(StoryType::Bonus), nullptr);
    }
  }
  const StoryInfo* first = catalogue.GetStoryInfo("DOWNTOWN_STORY_01");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TrickIds, std::vector<std::string>{"TRICK_JUMPTUMBLE"});
  EXPECT_FALSE(first->Unlock);
  // Each location's stories and then its bonus stories, in the order of their level files, each named for the
  // file its place plays, and that file in the pack (however many stories a level maker has added since).
  for (LocationType type : {LocationType::Downtown, LocationType::Construction, LocationType::Techpark}) {
    const LocationInfo& location = *catalogue.GetLocationInfo(type, LocationModeType::Classic);
    std::vector<std::string> inFileOrder;
    for (StoryType group : {StoryType::Story, StoryType::Bonus}) {
      ASSERT_NE(location.Stories(group), nullptr);
      const std::vector<StoryInfo>& stories = *location.Stories(group);
      EXPECT_FALSE(stories.empty()) << location.Name;
      for (std::size_t place = 0; place < stories.size(); ++place) {
        // The place counts from 0, and LevelFileName may have no answer. The empty string then
        // stands for it and fails both checks: no name plus ".xml" is empty, and the path ends at
        // the LevelXmls folder, which is not a regular file.
        const std::string file = CurrentTrackInfo::LevelFileName(type, group, static_cast<int>(place)).value_or("");
        // A story's name is its file name without the extension, so DOWNTOWN_STORY_01 has to sit
        // at the place that plays DOWNTOWN_STORY_01.xml. Reordering stories in the catalogue alone
        // breaks this.
        EXPECT_EQ(stories[place].Name + ".xml", file);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FREERUN_CONTENT_DIR) / "LevelXmls" / file))
            << file;
        inFileOrder.push_back(stories[place].Name);
      }
    }
    // GetLocationIds returns story names, not location names, and takes the mode before the type,
    // the other way round from GetLocationInfo.
    EXPECT_EQ(catalogue.GetLocationIds(LocationModeType::Classic, type), inFileOrder);
  }
  for (const auto& [name, coins] : catalogue.rewards()) {
    // Each template must pay for 1, 2 and 3 stars; an entry for 0 stars is allowed but not asked
    // for.
    for (int stars = 1; stars <= 3; ++stars) EXPECT_TRUE(coins.count(stars)) << name << " " << stars;
  }
  EXPECT_TRUE(catalogue.coinsSystem().Get(CoinsSystemType::CST_DEFAULT));
  EXPECT_TRUE(catalogue.coinsSystem().Get(CoinsSystemType::CST_AFTER_VIDEO));
}

TEST_F(LocationCatalogueTest, FixtureLocationsStoriesAndRewardsMatchTheFile) {
  const LocationManager& catalogue = Catalogue();
  const LocationInfo* downtown = catalogue.GetLocationInfo(LocationType::Downtown, LocationModeType::Classic);
  ASSERT_NE(downtown, nullptr);
  EXPECT_EQ(downtown->Name, "DOWNTOWN");
  EXPECT_FALSE(downtown->Unlock);
  EXPECT_FALSE(downtown->IsLocked);
  ASSERT_EQ(downtown->Groups().size(), 2u);
  EXPECT_EQ(downtown->Groups()[0].first, StoryType::Story);
  EXPECT_EQ(downtown->Groups()[1].first, StoryType::Bonus);
  std::vector<std::string> names;
  // CurrentStoryInfos runs the groups together in order: three stories and then the bonus one,
  // four names in all.
  for (const StoryInfo* story : downtown->CurrentStoryInfos()) names.push_back(story->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"DOWNTOWN_STORY_01", "DOWNTOWN_STORY_02", "DOWNTOWN_STORY_03",
                                             "DOWNTOWN_BONUS_01"}));
  EXPECT_EQ(catalogue.GetLocationIds(LocationModeType::Classic, LocationType::Downtown), names);

  const StoryInfo* first = catalogue.GetStoryInfo("DOWNTOWN_STORY_01");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type, StoryType::Story);
  EXPECT_EQ(first->TrickIds, (std::vector<std::string>{"TRICK_A", "TRICK_B"}));
  EXPECT_EQ(first->RewardTemplate, "R_SMALL");
  EXPECT_EQ(catalogue.GetStoryInfo("DOWNTOWN_BONUS_01")->Type, StoryType::Bonus);
  // A group named "Bonus" is not the bonus group.
  EXPECT_EQ(catalogue.GetStoryInfo("TECHPARK_STORY_01")->Type, StoryType::Story);
  EXPECT_EQ(catalogue.GetStoryInfo("MISSING"), nullptr);

  EXPECT_EQ(*catalogue.GetRewards("R_SMALL"), (LocationManager::Rewards{{1, 10}, {2, 20}, {3, 40}}));
  // A child without Count is the entry of 0 stars; other elements than Reward are no templates.
  EXPECT_EQ(*catalogue.GetRewards("R_BIG"), (LocationManager::Rewards{{0, 5}, {1, 100}, {3, 300}}));
  EXPECT_EQ(catalogue.GetRewards("IGNORED"), nullptr);
  // The fixture has no hunter Techpark: the location lookup says so with null, the lookup of its
  // ids with an empty list.
  EXPECT_EQ(catalogue.GetLocationInfo(LocationType::Techpark, LocationModeType::Hunter), nullptr);
  EXPECT_TRUE(catalogue.GetLocationIds(LocationModeType::Hunter, LocationType::Techpark).empty());
}

TEST_F(LocationCatalogueTest, UnlockRulesOfEveryKind) {
  const LocationManager& catalogue = Catalogue();
  // Stars and Payment together: the stars rule wins and the price is the location's UnlockPrice.
  const LocationInfo* construction = catalogue.GetLocationInfo(LocationType::Construction, LocationModeType::Classic);
  ASSERT_TRUE(construction->Unlock);
  EXPECT_TRUE(construction->IsLocked);
  EXPECT_EQ(construction->Unlock->Price, 500);
  ASSERT_TRUE(construction->Unlock->StarsLocation);
  EXPECT_EQ(construction->Unlock->StarsLocation->Stars, 10);
  // With neither a story id nor a locator, the 10 stars are counted over all tracks.
  EXPECT_TRUE(construction->Unlock->StarsLocation->StoryId.empty());
  EXPECT_FALSE(construction->Unlock->StarsLocation->Locator);

  // Payment alone: its price, no stars.
  const LocationInfo* techpark = catalogue.GetLocationInfo(LocationType::Techpark, LocationModeType::Classic);
  ASSERT_TRUE(techpark->Unlock);
  EXPECT_EQ(techpark->Unlock->Price, 300);
  EXPECT_FALSE(techpark->Unlock->StarsLocation);
  // IsLocked is not the same as having a rule: this location and Construction both hold an Unlock,
  // but only Construction is locked.
  EXPECT_FALSE(techpark->IsLocked);

  const StoryInfo* byTrack = catalogue.GetStoryInfo("DOWNTOWN_STORY_02");
  ASSERT_TRUE(byTrack->Unlock && byTrack->Unlock->StarsLocation);
  EXPECT_EQ(byTrack->Unlock->Price, 100);
  EXPECT_EQ(byTrack->Unlock->StarsLocation->Stars, 2);
  EXPECT_EQ(byTrack->Unlock->StarsLocation->StoryId, "DOWNTOWN_STORY_01");

  const StoryInfo* paid = catalogue.GetStoryInfo("DOWNTOWN_STORY_03");
  ASSERT_TRUE(paid->Unlock);
  EXPECT_EQ(paid->Unlock->Price, 300);  // Payment's own price, not the UnlockPrice
  EXPECT_FALSE(paid->Unlock->StarsLocation);

  const StoryInfo* byLocation = catalogue.GetStoryInfo("CONSTRUCTION_BONUS_01");
  ASSERT_TRUE(byLocation->Unlock && byLocation->Unlock->StarsLocation && byLocation->Unlock->StarsLocation->Locator);
  // A locator is a type with a mode: the stars count in hunter Downtown, not in classic Downtown.
  EXPECT_EQ(byLocation->Unlock->StarsLocation->Locator->locationType, LocationType::Downtown);
  EXPECT_EQ(byLocation->Unlock->StarsLocation->Locator->locationModeType, LocationModeType::Hunter);

  // A Conditions element with neither child is free; an unknown Subject counts all tracks.
  EXPECT_FALSE(catalogue.GetStoryInfo("TECHPARK_STORY_01")->Unlock);
  const LocationInfo* hunter = catalogue.GetLocationInfo(LocationType::Downtown, LocationModeType::Hunter);
  ASSERT_TRUE(hunter->Unlock && hunter->Unlock->StarsLocation);
  EXPECT_TRUE(hunter->Unlock->StarsLocation->StoryId.empty());
  EXPECT_FALSE(hunter->Unlock->StarsLocation->Locator);
  // A stars rule can stand without a price, which then reads 0.
  EXPECT_EQ(hunter->Unlock->Price, 0);
}

TEST_F(LocationCatalogueTest, CoinSettingsPerSystemAndKind) {
  const CoinsSystem& coins = Catalogue().coinsSystem();
  // Settings are looked up by system and coin type together. The result is empty when that pair is
  // not set, as for gold in CST_AFTER_PUSH at the end.
  const auto gold = coins.GetCoinsSettings(CoinsSystemType::CST_DEFAULT, CoinType::CT_GOLD);
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->nominal, 5);
  EXPECT_FLOAT_EQ(gold->chance, 0.5f);
  EXPECT_EQ(gold->count, 2);
  EXPECT_EQ(coins.GetCoinsSettings(CoinsSystemType::CST_DEFAULT, CoinType::CT_BRONZE)->nominal, 3);
  // "Silver" is the plain coin of its system; absent attributes are 0.
  const auto plain = coins.GetCoinsSettings(CoinsSystemType::CST_AFTER_VIDEO, CoinType::CT_DEFAULT);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->nominal, 2);
  EXPECT_EQ(plain->count, 0);
  EXPECT_FLOAT_EQ(plain->chance, 0);
  EXPECT_FALSE(coins.GetCoinsSettings(CoinsSystemType::CST_AFTER_PUSH, CoinType::CT_GOLD));
}

TEST(LocationIdTest, TypeAndModeFromTheName) {
  struct Case {
    const char* id;
    LocationType type;
    LocationModeType mode;
  };
  // The words are found anywhere in the id. TECHPARK_DOWNTOWN gives Downtown, so that type wins
  // over Techpark even when it stands later, and HUNTERS still counts as HUNTER. An id without
  // that word is classic.
  for (const Case& c : {Case{"DOWNTOWN", LocationType::Downtown, LocationModeType::Classic},
                        Case{"CONSTRUCTION_HUNTER", LocationType::Construction, LocationModeType::Hunter},
                        Case{"TECHPARK_DOWNTOWN", LocationType::Downtown, LocationModeType::Classic},
                        Case{"X_TECHPARK_HUNTERS", LocationType::Techpark, LocationModeType::Hunter}}) {
    const auto locator = LocationManager::ParseLocationId(c.id);
    ASSERT_TRUE(locator) << c.id;
    EXPECT_EQ(locator->locationType, c.type) << c.id;
    EXPECT_EQ(locator->locationModeType, c.mode) << c.id;
  }
  // The match heeds case, and a mode alone is not enough: with no type in the name the result is
  // empty.
  EXPECT_FALSE(LocationManager::ParseLocationId("downtown"));
  EXPECT_FALSE(LocationManager::ParseLocationId("HUNTER"));
}

// --- Malformed catalogues ------------------------------------------------------------------------------

struct BrokenCatalogue {
  const char* name;
  std::string locations;  // the children of Locations
  std::string expected;   // what the logged error must hold (element, attribute, detail)
  // A valid default, like the coins below, so a case that sets only locations has its one fault
  // there. Members are filled by position, so a case with bad coins must pass templates too.
  std::string templates = R"(<Reward Name="R"><S Count="1" Coins="1"/></Reward>)";  // the children of Templates
  std::string coins = R"(<System Name="CoinsDefault"><Coin Type="Gold"/></System>)";
  // googletest finds this through its argument and prints the name instead of the long texts.
  friend void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }
};

// A complete story, whose reward names the template R of the default templates. Listing it in two
// groups gives the repeated id.
const std::string kStory = R"(<Story Name="S1"><Tricks/><Reward Template="R"/></Story>)";
const std::string kTemplate = R"(<Reward Name="R"><S Count="1" Coins="1"/></Reward>)";

// ShellTest is a googletest fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedLocationCatalogue : public ShellTest, public ::testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(MalformedLocationCatalogue, FailsNamingTheFileAndElement) {
  const BrokenCatalogue& c = GetParam();
  const fs::path root = data_ / "content";
  fs::create_directories(root / "Commons");
  // All three sections are written for every case, so no case fails merely for want of a section.
  WriteText(root / "Commons" / "list_paid_mob.xml",
            "<LocationList><Templates>" + c.templates + "</Templates><Locations>" + c.locations +
                "</Locations><CoinSettings>" + c.coins + "</CoinSettings></LocationList>");
  // Drops the instance made for the fixture; left in place, it could keep IsInited true below.
  LocationManager::Clear();
  ResourceManager::SetRoot(root);
  // Opened after the setup, so that it holds what Init logs and nothing earlier.
  engine::LogCapture log;
  EXPECT_EQ(LocationManager::Init(), nullptr);
  // A failed Init must leave no half-read instance for later callers.
  EXPECT_FALSE(LocationManager::IsInited());
  EXPECT_TRUE(log.Contains("Commons/list_paid_mob.xml")) << (log.Records().empty() ? "" : log.Records().back().text);
  EXPECT_TRUE(log.Contains(c.expected)) << (log.Records().empty() ? "" : log.Records().back().text);
}

// Each case gives a name, the locations, the expected text and, where needed, templates and coins.
// In an element path the second of two siblings is marked [2], and an only one has no number.
// Repeats are judged by what a name means, not by its spelling: MY_DOWNTOWN is again classic
// Downtown, groups A and B are both story groups since neither is the bonus group, systems A and B
// count as one system, and Plain and Copper as one coin. A story id must be unique across a
// location's groups, and a payment of 1.5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLocationCatalogue,
    ::testing::Values(
        BrokenCatalogue{"location_without_name", R"(<Location UnlockPrice="1"><Groups/></Location>)",
                        R"(element "LocationList/Locations/Location", attribute "Name")"},
        BrokenCatalogue{"location_of_no_type", R"(<Location Name="HARBOUR"><Groups/></Location>)",
                        R"(attribute "Name": location id "HARBOUR" names none)"},
        BrokenCatalogue{"location_without_groups", R"(<Location Name="DOWNTOWN"/>)",
                        R"(element "LocationList/Locations/Location": required element "Groups")"},
        BrokenCatalogue{"price_not_a_number", R"(<Location Name="DOWNTOWN" UnlockPrice="ten"><Groups/></Location>)",
                        R"(attribute "UnlockPrice")"},
        BrokenCatalogue{"two_locations_of_one_type_and_mode",
                        R"(<Location Name="DOWNTOWN"><Groups/></Location><Location Name="MY_DOWNTOWN"><Groups/></Location>)",
                        R"(element "LocationList/Locations/Location[2]": location "MY_DOWNTOWN" repeats)"},
        BrokenCatalogue{"two_story_groups",
                        R"(<Location Name="DOWNTOWN"><Groups><Group Name="A"/><Group Name="B"/></Groups></Location>)",
                        R"(element "LocationList/Locations/Location/Groups/Group[2]")"},
        BrokenCatalogue{"story_listed_twice",
                        R"(<Location Name="DOWNTOWN"><Groups><Group Name="STORY">)" + kStory +
                            R"(</Group><Group Name="BONUS">)" + kStory + R"(</Group></Groups></Location>)",
                        R"(element "LocationList/Locations/Location/Groups/Group[2]/Story": story id "S1")"},
        BrokenCatalogue{"story_without_tricks",
                        R"(<Location Name="DOWNTOWN"><Groups><Group Name="STORY"><Story Name="S1"><Reward Template="R"/></Story></Group></Groups></Location>)",
                        R"(required element "Tricks")"},
        BrokenCatalogue{"trick_without_name",
                        R"(<Location Name="DOWNTOWN"><Groups><Group Name="STORY"><Story Name="S1"><Tricks><T/></Tricks><Reward Template="R"/></Story></Group></Groups></Location>)",
                        R"(element "LocationList/Locations/Location/Groups/Group/Story/Tricks/T", attribute "Name")"},
        BrokenCatalogue{"reward_without_template",
                        R"(<Location Name="DOWNTOWN"><Groups><Group Name="STORY"><Story Name="S1"><Tricks/><Reward/></Story></Group></Groups></Location>)",
                        R"(Story/Reward", attribute "Template")"},
        BrokenCatalogue{"stars_without_required",
                        R"(<Location Name="DOWNTOWN"><Conditions><Stars/></Conditions><Groups/></Location>)",
                        R"(element "LocationList/Locations/Location/Conditions/Stars", attribute "Required")"},
        BrokenCatalogue{"stars_of_no_location",
                        R"(<Location Name="DOWNTOWN"><Conditions><Stars Required="1" Subject="Location" Name="MOON"/></Conditions><Groups/></Location>)",
                        R"(location id "MOON")"},
        BrokenCatalogue{"payment_not_a_number",
                        R"(<Location Name="DOWNTOWN"><Conditions><Payment Required="1.5"/></Conditions><Groups/></Location>)",
                        R"(Conditions/Payment", attribute "Required")"},
        BrokenCatalogue{"template_listed_twice", "", R"(element "LocationList/Templates/Reward[2]")",
                        R"(<Reward Name="R"/><Reward Name="R"/>)"},
        BrokenCatalogue{"star_count_listed_twice", "", R"(star count 2 is listed twice)",
                        R"(<Reward Name="R"><S Count="2"/><S Count="2"/></Reward>)"},
        BrokenCatalogue{"coin_system_listed_twice", "", R"(element "LocationList/CoinSettings/System[2]")", kTemplate,
                        R"(<System Name="A"/><System Name="B"/>)"},
        BrokenCatalogue{"coin_kind_set_twice", "", R"(coin type "Copper" is set twice)", kTemplate,
                        R"(<System Name="A"><Coin Type="Plain"/><Coin Type="Copper"/></System>)"},
        BrokenCatalogue{"coin_without_type", "", R"(System/Coin", attribute "Type")", kTemplate,
                        R"(<System Name="A"><Coin Nominal="1"/></System>)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationCatalogueTest, MissingFileOrSectionsFailTheInit) {
  const fs::path root = data_ / "content";
  // The folder exists but the file does not, so the first Init fails on the file itself.
  fs::create_directories(root / "Commons");
  LocationManager::Clear();
  ResourceManager::SetRoot(root);
  {
    engine::LogCapture log;
    EXPECT_EQ(LocationManager::Init(), nullptr);
    EXPECT_TRUE(log.Contains("Commons/list_paid_mob.xml"));
  }
  // A wrong root, a list with no CoinSettings, and a tag that never closes.
  for (const char* text : {"<Other/>", "<LocationList><Templates/><Locations/></LocationList>", "<LocationList"}) {
    WriteText(root / "Commons" / "list_paid_mob.xml", text);
    // A new capture for each text, so a message about an earlier one cannot pass for this one.
    engine::LogCapture log;
    // Init is called again without Clear, since the failed one before it left no instance.
    EXPECT_EQ(LocationManager::Init(), nullptr) << text;
    // Some message is asked for, whether error or warning, but its wording is left open.
    EXPECT_GT(log.Errors() + log.Warnings(), 0) << text;
  }
}

}  // namespace
}  // namespace freerun::shell_testing
