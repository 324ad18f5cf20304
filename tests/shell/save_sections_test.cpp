// The save sections' own rules: coins and their event, the toggles, owned items, how booleans and durations
// are read, and a run's statistics added to the lifetime totals.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "character/controllers/controller_statistics.h"
#include "foundation/cipher/encrypt_util.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/time_span.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// The tests start a UserDataManager, change one section through that section's own methods, and
// then check three places: the value in memory, the events raised, and the JSON read back from the
// save file. Tests on this fixture get the manager already started. Those on SaturationTest use
// the bare ShellTest, because their save has to be on disk before Start() reads it. The time span
// test at the end is pure text and number conversion and needs no fixture.
class SaveSectionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    userData_ = &Start();
  }
  // Belongs to the start made in SetUp. A test that calls UserDataManager::Clear() has to use the
  // reference from its next Start() instead of this pointer.
  UserDataManager* userData_ = nullptr;
};

TEST_F(SaveSectionsTest, SpendingCoinsRaisesTheEventAndSaves) {
  userData_->MainData().SetCoins(1000);
  std::vector<std::pair<int, int>> changes;
  // Subscribed after SetCoins, so the list holds just the spending: 1000 - 250 gives the one pair
  // {1000, 750}.
  userData_->MainData().CoinsChangedEvent += [&](int old, int now) { changes.emplace_back(old, now); };
  userData_->MainData().AddCoins(-250);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1000, 750}}));
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 750);
}

// A toggle at a level above zero goes to 0 and leaves the last set level alone, so the next toggle
// can return to it. Music and sound get different last levels, 0.4 and 0.7, so that a mix-up of
// the two would show.
TEST_F(SaveSectionsTest, TogglesSwitchBetweenZeroAndTheLastSetLevel) {
  Options& options = userData_->Options();
  options.LastUsedSetMusicValue = 0.4f;
  options.LastUsedSetSoundValue = 0.7f;
  std::vector<float> musicEvents;
  std::vector<float> soundEvents;
  options.ToggleMusicEvent += [&](float level) { musicEvents.push_back(level); };
  options.ToggleSoundEvent += [&](float level) { soundEvents.push_back(level); };

  options.ToggleMusic();
  EXPECT_FLOAT_EQ(options.MusicLevel, 0);
  EXPECT_FALSE(options.Music);
  // Read from the file without an explicit save, so the toggle itself has to write it.
  EXPECT_EQ(SavedDocument()["Options"]["Music"], false);
  options.ToggleMusic();
  EXPECT_FLOAT_EQ(options.MusicLevel, 0.4f);
  EXPECT_TRUE(options.Music);
  // After the start's switches, each toggle mutes or unmutes with the new level applied at once.
  EXPECT_EQ(hooks_.musicOn, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(musicEvents, (std::vector<float>{0, 0.4f}));
  // The comparison is between exact doubles. 0.4f widened to a double is about 0.400000006, so the
  // file has to hold the short decimal 0.4 for this to pass.
  EXPECT_EQ(SavedDocument()["Options"]["MusicLevel"], 0.4);

  options.ToggleSound();
  options.ToggleSound();
  EXPECT_EQ(hooks_.soundOn, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(soundEvents, (std::vector<float>{0, 0.7f}));
  EXPECT_FLOAT_EQ(options.SoundLevel, 0.7f);
  // Music back on at its last level; the effects' volume follows each sound toggle.
  EXPECT_EQ(hooks_.volumes, (std::vector<std::pair<float, float>>{{1, 1}, {1, 0}, {1, 0.4f}, {0, 0.4f}, {0.7f, 0.4f}}));
}

// Follows items through adding, using up and equipping. Add sums the counts but replaces the
// equipped flag, so 1 + 1 + 1 gives 3 and the last call's false wins.
TEST_F(SaveSectionsTest, OwnedItemsCountsFlagsAndSaves) {
  ShopData& shop = userData_->ShopData();
  int updates = 0;
  shop.Updated += [&](const ShopData&) { ++updates; };
  // The starting trick has count 1 and is equipped after the start.
  shop.Add("TRICK_SPINNINGVAULT", 1, true);
  shop.Add("TRICK_SPINNINGVAULT", 1, false);
  EXPECT_EQ(shop.GetCount("TRICK_SPINNINGVAULT"), 3);
  EXPECT_FALSE(shop.IsEquipped("TRICK_SPINNINGVAULT"));

  // A count of 0 makes an item owned but not bought: Contains is true while IsBought is false.
  shop.Add("DOWNTOWN_STORY_02", 0, false);
  EXPECT_TRUE(shop.Contains("DOWNTOWN_STORY_02"));
  EXPECT_FALSE(shop.IsBought("DOWNTOWN_STORY_02"));

  shop.Add("GADGET_FORCEBLASTER", 1, true);
  EXPECT_TRUE(shop.IsEquippedGadgetNotEmpty("GADGET_FORCEBLASTER"));
  EXPECT_TRUE(shop.Consume("GADGET_FORCEBLASTER"));
  EXPECT_EQ(shop.GetGadgetCount("GADGET_FORCEBLASTER"), 0);
  EXPECT_FALSE(shop.IsEquippedGadgetNotEmpty("GADGET_FORCEBLASTER"));
  EXPECT_FALSE(shop.IsEquipped("GADGET_FORCEBLASTER"));  // equipped needs it bought
  EXPECT_TRUE(shop.Unequip("TRICK_JUMPTUMBLE"));
  EXPECT_FALSE(shop.IsEquipped("TRICK_JUMPTUMBLE"));
  EXPECT_TRUE(shop.Equip("TRICK_JUMPTUMBLE"));
  // Four calls of Add, one Consume, one Unequip and one Equip make seven updates.
  EXPECT_EQ(updates, 7);

  // An id that is not owned changes nothing and writes nothing.
  const Bytes before = FileUtils::ReadAllBytes(SavePath());
  EXPECT_FALSE(shop.Equip("NOT_OWNED"));
  EXPECT_FALSE(shop.Consume("NOT_OWNED"));
  EXPECT_EQ(FileUtils::ReadAllBytes(SavePath()), before);
  EXPECT_EQ(updates, 7);

  const Json items = SavedEmbedded("ShopData", "Items");
  // Two tricks are there from the start; the story and the gadget follow in the order they were
  // added, which the indexes below rely on.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1], Json::parse(R"({"id":"TRICK_SPINNINGVAULT","count":3,"isEquip":false})"));
  // Using up the last gadget lowers the count but leaves the stored flag true. IsEquipped was
  // false above because it also looks at the count, so the flag alone does not tell whether an
  // item is in use.
  EXPECT_EQ(items[3], Json::parse(R"({"id":"GADGET_FORCEBLASTER","count":0,"isEquip":true})"));
}

// A second add for the same track returns false and keeps the first record, so the points stay 100
// and not 999.
TEST_F(SaveSectionsTest, ARecordIsAddedOnceAndChangedInPlace) {
  GameStats& stats = userData_->GameStats();
  EXPECT_TRUE(stats.TrackStatsAdd("DOWNTOWN_STORY_01", Record{100, 1, 10 * kTicksPerSecond}));
  EXPECT_FALSE(stats.TrackStatsAdd("DOWNTOWN_STORY_01", Record{999, 3, 0}));
  // GetTrackStats gives access to the stored record itself. Assigning a field there writes no
  // file, hence the SaveUserDate call that follows.
  stats.GetTrackStats("DOWNTOWN_STORY_01")->Stars = 2;
  userData_->SaveUserDate();
  EXPECT_EQ(SavedEmbedded("GameStats", "TrackStats"),
            Json::parse(R"({"DOWNTOWN_STORY_01":{"Points":100,"Stars":2,"TimeSpan":"00:00:10"}})"));
}

TEST_F(SaveSectionsTest, ARunsStatisticsAddToTheTotals) {
  ControllerStatistics run;
  run.SetPosition(Vector3d(250, 0, 0), 1);
  run.SetCoin(3);
  run.SetCoin(5);
  run.SetBonus();
  run.SetTrick();
  run.SetTrigger("Glass");
  run.SetGameOver(GameEndType::GE_MURDER);
  run.SetGadget(GadgetType::KillBot);
  // The same run is added twice to tell adding from overwriting. Its coins are 3 + 5 = 8, so the
  // total is 16, and its position 250 along x counts as 2.5, so the distance is 5.0.
  userData_->Stats().Add(run);
  userData_->Stats().Add(run);
  const Json saved = SavedDocument()["Stats"];
  EXPECT_EQ(saved["TotalRunningDistance"], 5.0);
  EXPECT_EQ(saved["CoinsCollected"], 16);
  EXPECT_EQ(saved["BonusCollected"], 2);
  EXPECT_EQ(saved["TricksPerformed"], 2);
  EXPECT_EQ(saved["GlassBroken"], 2);
  EXPECT_EQ(saved["DeathByHunter"], 2);
  EXPECT_EQ(saved["Death"], 2 * run.death());
  EXPECT_EQ(saved["HuntersKilled"], 2);
  EXPECT_EQ(saved["JumpsCount"], 0);
}

// A stored balance or count at the edge of the int range (an old or edited save) stays there when a change
// would take it past, rather than wrapping to the other end.
using SaturationTest = ShellTest;

// Each case lays a few changed values over a fresh save, starts from it, makes one change and
// checks that the number stays at its limit. Without the limit, 2147483647 + 1 would come out as
// -2147483648.
TEST_F(SaturationTest, CoinsAndCountsStopAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    // The changes to a fresh save, as {section: {key: value}}.
    const char* save;
    std::function<void(UserDataManager&)> change;
    std::function<void(UserDataManager&)> check;
  };
  // The save keeps the item list as JSON text inside a string, which is why the quotes in the
  // lists below are escaped.
  const auto items = [](const char* list) { return std::string(R"({"ShopData": {"Items": )") + list + "}}"; };
  // Kept in a named string because Case holds a bare const char*; a pointer into a temporary would
  // dangle by the time the loop parses it.
  const std::string maxTrick = items(R"("[{\"id\":\"TRICK_JUMPTUMBLE\",\"count\":2147483647,\"isEquip\":true}]")");
  const std::string minGadget = items(R"("[{\"id\":\"GADGET_FORCEBLASTER\",\"count\":-2147483648,\"isEquip\":true}]")");
  const Case cases[] = {
      {"a pickup on a balance of 1e12", R"({"MainData": {"Coins": 1e12}})",
       [](UserDataManager& u) { u.MainData().AddCoins(1); },
       [&](UserDataManager& u) {
         EXPECT_EQ(u.MainData().GetCoins(), kMax);
         EXPECT_EQ(SavedDocument()["MainData"]["Coins"], kMax);
       }},
      {"spending from a balance of -1e12", R"({"MainData": {"Coins": -1e12}})",
       [](UserDataManager& u) { u.MainData().AddCoins(-1); },
       [&](UserDataManager& u) { EXPECT_EQ(u.MainData().GetCoins(), kMin); }},
      {"the starting trick granted at start", maxTrick.c_str(), [](UserDataManager&) {},
       [&](UserDataManager& u) {
         EXPECT_EQ(u.ShopData().GetCount("TRICK_JUMPTUMBLE"), kMax);
         EXPECT_EQ(SavedEmbedded("ShopData", "Items")[0]["count"], kMax);
       }},
      {"a gadget used at the lowest count", minGadget.c_str(),
       [](UserDataManager& u) { EXPECT_TRUE(u.ShopData().Consume("GADGET_FORCEBLASTER")); },
       [&](UserDataManager& u) { EXPECT_EQ(u.ShopData().GetCount("GADGET_FORCEBLASTER"), kMin); }},
      {"a run's statistics", R"({"Stats": {"CoinsCollected": 1e12, "Death": 2147483647}})",
       [](UserDataManager& u) {
         ControllerStatistics run;
         run.SetCoin(5);
         run.SetGameOver(GameEndType::GE_MURDER);
         u.Stats().Add(run);
       },
       [&](UserDataManager& u) {
         EXPECT_EQ(u.Stats().CoinsCollected, kMax);
         EXPECT_EQ(u.Stats().Death, kMax);
         EXPECT_EQ(SavedDocument()["Stats"]["CoinsCollected"], kMax);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's manager, so that Start() below loads the file written for this
    // case.
    UserDataManager::Clear();
    Json document = Json::parse(ReadText(kShellData / "golden" / "fresh_save.json"));
    const Json changes = Json::parse(c.save);
    for (const auto& [section, values] : changes.items()) {
      // Replaces single keys, so the rest of each section keeps its fresh values.
      for (const auto& [key, value] : values.items()) document[section][key] = value;
    }
    WriteSave(document);
    UserDataManager& userData = Start();
    c.change(userData);
    c.check(userData);
  }
}

TEST_F(SaturationTest, AnImportedCountOnTopOfTheHighestCountStaysThere) {
  WriteSave(Json::parse(R"({"ShopData": {"Items": "[{\"id\":\"TRICK_JUMPTUMBLE\",\"count\":2147483647,\"isEquip\":true}]"}})"));
  // Both the save and the file to import have to be in the data folder before Start(), the one
  // call here that can bring their counts together.
  FileUtils::WriteAllBytes(data_ / PlayerDataStorage::kFileName,
                           EncryptUtil::Encrypt(ReadText(kShellData / "saves" / "playerData.json")));
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.ShopData().GetCount("TRICK_JUMPTUMBLE"), std::numeric_limits<int>::max());
}

// Text is compared without regard to case, so "tRuE" is true, while "yes" and the empty text are
// false. Of the numbers, 1 is true, and 2 is false although it is not zero.
TEST_F(SaveSectionsTest, FlagsReadAsTrueOnlyForOneOrTrue) {
  struct Case {
    Json value;
    bool sound;
  };
  for (const Case& c : {Case{"TRUE", true}, Case{"1", true}, Case{"tRuE", true}, Case{true, true}, Case{1, true},
                        Case{"yes", false}, Case{"0", false}, Case{"", false}, Case{false, false}, Case{2, false}}) {
    UserDataManager::Clear();
    Json document = SavedDocument();
    document["Options"]["Sound"] = c.value;
    WriteSave(document);
    EXPECT_EQ(Start().Options().Sound, c.sound) << c.value.dump();
  }
}

// A tick is 100 nanoseconds, so 651230000 ticks are 65.123 seconds, written as 00:01:05.1230000.
// The fraction is written with seven digits or left out when zero. 26 hours and 5 seconds become
// one day, a dot and 02:00:05.
TEST(TimeSpanTest, TextAndTicksBothWays) {
  struct Case {
    std::int64_t ticks;
    const char* text;
  };
  for (const Case& c : {Case{0, "00:00:00"}, Case{651230000, "00:01:05.1230000"}, Case{1, "00:00:00.0000001"},
                        Case{(26LL * 3600 + 5) * kTicksPerSecond, "1.02:00:05"},
                        Case{-90 * kTicksPerSecond, "-00:01:30"}}) {
    EXPECT_EQ(FormatTimeSpan(c.ticks), c.text);
    EXPECT_EQ(ParseTimeSpan(c.text), c.ticks) << c.text;
  }
  // Reading accepts a shorter fraction than writing produces: .5 is 5,000,000 ticks on top of the
  // 10,000,000 of the full second.
  EXPECT_EQ(ParseTimeSpan("00:00:01.5"), 15'000'000);
  // Refused here are a missing part, minutes of 60, hours of 24 without a day part, a fraction
  // with no digits or with eight, letters, and a second day part.
  for (const char* bad : {"", "1:2", "00:60:00", "24:00:00", "00:00:00.", "00:00:00.12345678", "a:b:c", "00:00:0x",
                          "1.2.00:00:00"}) {
    EXPECT_FALSE(ParseTimeSpan(bad)) << bad;
  }
}

}  // namespace
}  // namespace freerun::shell_testing
