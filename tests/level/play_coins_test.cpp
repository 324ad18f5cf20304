// Each run's coin values: upgrade passes over the plain coins, gold before bronze, each coin at most once.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/util/random.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"
#include "level/play/location_parts.h"

namespace freerun {
namespace {

class FakeCoin : public LevelCoin {
 public:
  bool IsCoinEnabled() const override { return true; }
  void SetCoinScore(int value) override {
    score = value;
    ++scoreSets;
  }
  void SetCoinColor(const Color& value) override { color = value; }

  int score = 1;
  int scoreSets = 0;
  Color color{};
};

std::vector<LevelCoin*> Active(std::vector<FakeCoin>& coins) {
  std::vector<LevelCoin*> active;
  for (FakeCoin& coin : coins) active.push_back(&coin);
  return active;
}

TEST(UpgradeCoinsTest, GoldThenBronzeEachCoinAtMostOnce) {
  std::vector<FakeCoin> coins(5);
  std::vector<LevelCoin*> active = Active(coins);
  Random random(3);
  // Sure tries: three gold, then bronze for every coin left and more.
  UpgradeCoins(active, {10, 1.0f, 3}, LevelMainController::kGoldColor, random);
  EXPECT_EQ(active.size(), 2u);
  UpgradeCoins(active, {5, 1.0f, 8}, LevelMainController::kBronzeColor, random);
  EXPECT_TRUE(active.empty());
  int gold = 0;
  int bronze = 0;
  for (const FakeCoin& coin : coins) {
    EXPECT_EQ(coin.scoreSets, 1);
    if (coin.score == 10) {
      ++gold;
      EXPECT_EQ(coin.color, LevelMainController::kGoldColor);
    } else {
      ++bronze;
      EXPECT_EQ(coin.score, 5);
      EXPECT_EQ(coin.color, LevelMainController::kBronzeColor);
    }
  }
  EXPECT_EQ(gold, 3);
  EXPECT_EQ(bronze, 2);
}

TEST(UpgradeCoinsTest, NoChanceNoUpgradeButTheRollsAreStillDrawn) {
  std::vector<FakeCoin> coins(3);
  std::vector<LevelCoin*> active = Active(coins);
  Random random(3);
  Random expected(3);
  UpgradeCoins(active, {10, 0.0f, 4}, LevelMainController::kGoldColor, random);
  for (int i = 0; i < 4; ++i) expected.NextInt(0, 100);
  EXPECT_EQ(random, expected);
  EXPECT_EQ(active.size(), 3u);
  for (const FakeCoin& coin : coins) EXPECT_EQ(coin.scoreSets, 0);
}

TEST(UpgradeCoinsTest, TheSameSeedPicksTheSameCoins) {
  auto picks = [] {
    std::vector<FakeCoin> coins(20);
    std::vector<LevelCoin*> active = Active(coins);
    Random random(99);
    UpgradeCoins(active, {10, 0.5f, 10}, LevelMainController::kGoldColor, random);
    std::vector<int> scores;
    for (const FakeCoin& coin : coins) scores.push_back(coin.score);
    return scores;
  };
  EXPECT_EQ(picks(), picks());
}

// The set-up wiring: the plain nominal for every enabled coin, the gold pass with gold's settings and
// colour, the bronze pass with bronze's, and the coins system taken once.
TEST(SetUpCoinsTest, EachKindsSettingsGoToItsPassAndTheBoostServesOneRun) {
  HeadlessLevelServices services;
  services.coinSettings[CoinType::CT_DEFAULT] = {5, 0, 0};
  services.coinSettings[CoinType::CT_GOLD] = {50, 1.0f, 1};
  services.coinSettings[CoinType::CT_BRONZE] = {20, 1.0f, 1};
  services.coinsSystemType = 2;  // a boost bought for the next run
  std::vector<FakeCoin> coins(3);
  Random random(3);
  SetUpCoins(Active(coins), services, random);
  EXPECT_EQ(services.coinsSystemsAsked, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(services.coinsSystemType, 0);
  std::vector<int> scores;
  for (const FakeCoin& coin : coins) {
    scores.push_back(coin.score);
    const Color expected = coin.score == 50   ? LevelMainController::kGoldColor
                           : coin.score == 20 ? LevelMainController::kBronzeColor
                                              : Color{};
    EXPECT_EQ(coin.color, expected) << coin.score;
  }
  std::sort(scores.begin(), scores.end());
  EXPECT_EQ(scores, (std::vector<int>{5, 20, 50}));

  // The next choice (a reload) is back on the default system.
  SetUpCoins(Active(coins), services, random);
  EXPECT_EQ(services.coinsSystemsAsked, (std::vector<int>{2, 2, 2, 0, 0, 0}));
}

}  // namespace
}  // namespace freerun
