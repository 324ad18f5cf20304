// Lock rules of locations and stories and the star counts they rest on, over the fixture catalogue's
// locations and stories.

#include <gtest/gtest.h>

#include <map>

#include "shell/catalogue/unlock_rule.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// Gives the lock tests a started save manager and two helpers: one writes star records into the
// save, the other finds an item's rule in the catalogue. The base fixture drops both managers
// after each test, so the pointer and the rule references hold only within one test.
class UnlockTest : public ShellTest {
 protected:
  void SetUp() override {
    // Has to come first: it makes the scratch folder and reads the catalogues that the save
    // manager starts on.
    ShellTest::SetUp();
    userData_ = &Start();
  }

  // Hands over a whole set of records, with 100 points for each star, so 1 star reads back as 100
  // points.
  void SetStars(const std::map<std::string, int>& stars) {
    GameStats::TrackStats records;
    for (const auto& [id, count] : stars) records[id] = Record{count * 100, count, 0};
    userData_->GameStats().SetTrackStats(std::move(records));
  }

  // Looks among the stories first, then through each location type and its modes, since a
  // location's modes are separate entries with their own names and rules. The result refers into
  // the catalogue and is not a copy.
  const std::optional<UnlockInfo>& RuleOf(const std::string& item) const {
    const LocationManager& catalogue = *LocationManager::Instance();
    if (const StoryInfo* story = catalogue.GetStoryInfo(item)) return story->Unlock;
    for (const auto& [type, modes] : catalogue.locations()) {
      for (const auto& [mode, location] : modes) {
        if (location.Name == item) return location.Unlock;
      }
    }
    // Marks the test failed but does not stop it, so a reference must still be returned. The
    // static empty rule outlives the call.
    ADD_FAILURE() << "no item " << item;
    static const std::optional<UnlockInfo> none;
    return none;
  }

  UserDataManager* userData_ = nullptr;
};

struct LockCase {
  const char* name;
  const char* item;
  std::map<std::string, int> stars;
  std::vector<std::string> owned;  // ids in ShopData, with count 0
  bool locked;
  // Makes GoogleTest print the case's name in a failure instead of the raw bytes of the struct.
  friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class LockRuleTable : public UnlockTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockRuleTable, DecidesAsTheRuleSays) {
  const LockCase& c = GetParam();
  SetStars(c.stars);
  // The count is 0 on purpose: having an entry in ShopData is what makes an item owned, not how
  // many there are.
  for (const std::string& id : c.owned) userData_->ShopData().Add(id, 0, false);
  EXPECT_EQ(IsItemLocked(*userData_, RuleOf(c.item), c.item), c.locked);
}

// Several cases sit on either side of a threshold. DOWNTOWN_BONUS_01 stays locked at 3 + 1 = 4
// classic Downtown stars, as the Construction and hunter ones do not count, and opens at 3 + 1 + 1
// = 5. CONSTRUCTION counts both modes: 3 + 3 + 3 = 9 is short, because OLD_TRACK adds nothing, and
// 3 + 3 + 1 + 3 = 10 opens it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockRuleTable,
    ::testing::Values(
        LockCase{"no_rule_is_open", "DOWNTOWN", {}, {}, false},
        LockCase{"empty_conditions_is_open", "TECHPARK_STORY_01", {}, {}, false},
        LockCase{"track_stars_short", "DOWNTOWN_STORY_02", {{"DOWNTOWN_STORY_01", 1}}, {}, true},
        LockCase{"track_stars_reached", "DOWNTOWN_STORY_02", {{"DOWNTOWN_STORY_01", 2}}, {}, false},
        LockCase{"track_stars_of_another_track", "DOWNTOWN_STORY_02", {{"DOWNTOWN_STORY_03", 3}}, {}, true},
        LockCase{"owned_even_with_count_0", "DOWNTOWN_STORY_02", {}, {"DOWNTOWN_STORY_02"}, false},
        LockCase{"payment_only_stays_locked", "DOWNTOWN_STORY_03", {{"DOWNTOWN_STORY_01", 3}}, {}, true},
        LockCase{"payment_only_bought", "DOWNTOWN_STORY_03", {}, {"DOWNTOWN_STORY_03"}, false},
        LockCase{"payment_location", "TECHPARK", {}, {}, true},
        LockCase{"location_stars_short", "DOWNTOWN_BONUS_01",
                 {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 1}, {"CONSTRUCTION_STORY_01", 3},
                  {"DOWNTOWN_STORY_01_HUNTER", 3}},
                 {}, true},
        LockCase{"location_stars_reached_with_bonus_group", "DOWNTOWN_BONUS_01",
                 {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 1}, {"DOWNTOWN_BONUS_01", 1}}, {}, false},
        LockCase{"hunter_location_stars", "CONSTRUCTION_BONUS_01", {{"DOWNTOWN_STORY_01_HUNTER", 2}}, {}, false},
        LockCase{"classic_stars_do_not_open_hunter_rule", "CONSTRUCTION_BONUS_01", {{"DOWNTOWN_STORY_01", 3}}, {},
                 true},
        LockCase{"all_stars_short_unknown_ids_count_nowhere", "CONSTRUCTION",
                 {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 3}, {"OLD_TRACK", 3}, {"DOWNTOWN_STORY_01_HUNTER", 3}},
                 {}, true},
        LockCase{"all_stars_over_both_modes", "CONSTRUCTION",
                 {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 3}, {"TECHPARK_STORY_01", 1},
                  {"DOWNTOWN_STORY_01_HUNTER", 3}},
                 {}, false},
        LockCase{"unknown_subject_counts_all", "DOWNTOWN_HUNTER", {{"CONSTRUCTION_STORY_02", 2}, {"TECHPARK_STORY_01", 2}},
                 {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The records mix both modes, a track with 0 stars and an id the catalogue does not list, so each
// total shows what it takes in and what it leaves out.
TEST_F(UnlockTest, StarCountsOverLocationsModesAndAll) {
  SetStars({{"DOWNTOWN_STORY_01", 3},
            {"DOWNTOWN_STORY_02", 1},
            {"DOWNTOWN_BONUS_01", 2},
            {"CONSTRUCTION_STORY_01", 3},
            {"CONSTRUCTION_BONUS_01", 0},
            {"TECHPARK_STORY_01", 2},
            {"DOWNTOWN_STORY_01_HUNTER", 3},
            {"UNLISTED_STORY", 3}});
  const GameStats& stats = userData_->GameStats();
  using M = LocationModeType;
  using L = LocationType;
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  // Downtown classic is 3 + 1 + 2 = 6, and with 3 and 2 from the other locations classic makes 11;
  // the 3 hunter stars bring all to 14. The completed counts take tracks with at least the given
  // stars: 2 in Downtown matches the tracks with 3 and 2, and 0 in Construction also matches the
  // record with no stars.
  for (const Case& c : {
           Case{"downtown classic stars", stats.GetLocationStars(M::Classic, L::Downtown), 6},
           Case{"construction classic stars", stats.GetLocationStars(M::Classic, L::Construction), 3},
           Case{"techpark classic stars", stats.GetLocationStars(M::Classic, L::Techpark), 2},
           Case{"downtown hunter stars", stats.GetLocationStars(M::Hunter, L::Downtown), 3},
           Case{"techpark hunter stars (no such location)", stats.GetLocationStars(M::Hunter, L::Techpark), 0},
           Case{"classic stars", stats.GetLocationsStars(M::Classic), 11},
           Case{"hunter stars", stats.GetLocationsStars(M::Hunter), 3},
           Case{"all stars", stats.GetAllStars(), 14},
           Case{"downtown classic with 2 stars", stats.GetLocationTrackCompleted(M::Classic, L::Downtown, 2), 2},
           Case{"construction classic with 0 stars", stats.GetLocationTrackCompleted(M::Classic, L::Construction, 0), 2},
           Case{"classic with 3 stars", stats.GetLocationsTrackCompleted(M::Classic, 3), 2},
           Case{"all with 3 stars", stats.GetAllTrackCompleted(3), 3},
           Case{"all with 1 star", stats.GetAllTrackCompleted(1), 6},
       }) {
    EXPECT_EQ(c.got, c.expected) << c.what;
  }
  // Reading a single track goes straight to its record, so an unlisted id still gives its 3 stars
  // although the totals above leave it out. An id without a record gives 0.
  EXPECT_EQ(stats.GetStarsCount("UNLISTED_STORY"), 3);
  EXPECT_EQ(stats.GetPointsCount("DOWNTOWN_STORY_02"), 100);
  EXPECT_EQ(stats.GetStarsCount("NONE"), 0);
}

}  // namespace
}  // namespace freerun::shell_testing
