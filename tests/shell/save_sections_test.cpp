// The save sections' own rules: coins and their event, the toggles, owned items, how booleans and durations
// are read, and a run's statistics added to the lifetime totals.

#include <gtest/gtest.h>

#include "character/controllers/controller_statistics.h"
#include "shell/save/time_span.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

class SaveSectionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    userData_ = &Start();
  }
  UserDataManager* userData_ = nullptr;
};

TEST_F(SaveSectionsTest, SpendingCoinsRaisesTheEventAndSaves) {
  userData_->MainData().SetCoins(1000);
  std::vector<std::pair<int, int>> changes;
  userData_->MainData().CoinsChangedEvent += [&](int old, int now) { changes.emplace_back(old, now); };
  userData_->MainData().AddCoins(-250);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1000, 750}}));
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 750);
}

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
  EXPECT_EQ(SavedDocument()["Options"]["Music"], false);
  options.ToggleMusic();
  EXPECT_FLOAT_EQ(options.MusicLevel, 0.4f);
  EXPECT_TRUE(options.Music);
  // After the start's switches, each toggle mutes or unmutes with the new level applied at once.
  EXPECT_EQ(hooks_.musicOn, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(musicEvents, (std::vector<float>{0, 0.4f}));
  EXPECT_EQ(SavedDocument()["Options"]["MusicLevel"], 0.4);

  options.ToggleSound();
  options.ToggleSound();
  EXPECT_EQ(hooks_.soundOn, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(soundEvents, (std::vector<float>{0, 0.7f}));
  EXPECT_FLOAT_EQ(options.SoundLevel, 0.7f);
  // Music back on at its last level; the effects' volume follows each sound toggle.
  EXPECT_EQ(hooks_.volumes, (std::vector<std::pair<float, float>>{{1, 1}, {1, 0}, {1, 0.4f}, {0, 0.4f}, {0.7f, 0.4f}}));
}

TEST_F(SaveSectionsTest, OwnedItemsCountsFlagsAndSaves) {
  ShopData& shop = userData_->ShopData();
  int updates = 0;
  shop.Updated += [&](const ShopData&) { ++updates; };
  // The starting trick has count 1 and is equipped after the start.
  shop.Add("TRICK_SPINNINGVAULT", 1, true);
  shop.Add("TRICK_SPINNINGVAULT", 1, false);
  EXPECT_EQ(shop.GetCount("TRICK_SPINNINGVAULT"), 3);
  EXPECT_FALSE(shop.IsEquipped("TRICK_SPINNINGVAULT"));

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
  EXPECT_EQ(updates, 7);

  // An id that is not owned changes nothing and writes nothing.
  const Bytes before = FileUtils::ReadAllBytes(SavePath());
  EXPECT_FALSE(shop.Equip("NOT_OWNED"));
  EXPECT_FALSE(shop.Consume("NOT_OWNED"));
  EXPECT_EQ(FileUtils::ReadAllBytes(SavePath()), before);
  EXPECT_EQ(updates, 7);

  const Json items = SavedEmbedded("ShopData", "Items");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1], Json::parse(R"({"id":"TRICK_SPINNINGVAULT","count":3,"isEquip":false})"));
  EXPECT_EQ(items[3], Json::parse(R"({"id":"GADGET_FORCEBLASTER","count":0,"isEquip":true})"));
}

TEST_F(SaveSectionsTest, ARecordIsAddedOnceAndChangedInPlace) {
  GameStats& stats = userData_->GameStats();
  EXPECT_TRUE(stats.TrackStatsAdd("DOWNTOWN_STORY_01", Record{100, 1, 10 * kTicksPerSecond}));
  EXPECT_FALSE(stats.TrackStatsAdd("DOWNTOWN_STORY_01", Record{999, 3, 0}));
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
  EXPECT_EQ(ParseTimeSpan("00:00:01.5"), 15'000'000);
  for (const char* bad : {"", "1:2", "00:60:00", "24:00:00", "00:00:00.", "00:00:00.12345678", "a:b:c", "00:00:0x",
                          "1.2.00:00:00"}) {
    EXPECT_FALSE(ParseTimeSpan(bad)) << bad;
  }
}

}  // namespace
}  // namespace freerun::shell_testing
