// Items, coins and spawn points: the pickup radius, one pickup per run and none by bots, the item view's
// rising text, coin spots switched on and off, the seeded coin choice, and the moves spawn points start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "foundation/util/list_extension.h"
#include "foundation/util/random.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/animation_sprite.h"
#include "level/build/spawn_runner.h"
#include "level/play/location.h"
#include "level/runtime/coin_runner.h"
#include "level/runtime/coin_setter.h"
#include "level/runtime/item_runner.h"
#include "level/runtime/item_view.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

const Vector3d& Centre(const ModelHuman& model) { return *model.ModelObject()->CenterOfMassNode()->Start; }

void PlaceCentre(ModelHuman& model, double x, double y) { model.ModelObject()->Position(Vector3d(x, y, 0), "COM"); }

// --- The pickup radius -----------------------------------------------------------------------------------------

TEST(ItemRunnerTest, APickupIsStrictlyWithinEightyOfTheItem) {
  pugi::xml_document document;
  document.load_string(R"(<Item Type="0" X="100" Y="200"/>)");
  ItemScoreRunner item(document.first_child());
  item.Init();
  struct Case {
    double dx, dy;
    bool inside;
  } cases[] = {{80, 0, false},   {79.9, 0, true},  {0, -80, false},    {0, 79.9, true},
               {48, 64, false},  {-47.9, 64, true}, {0, 0, true},       {-80.1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(item.Inside(Vector3d(100 + c.dx, 200 + c.dy, 0)), c.inside);
  }
  // The pickup centre follows a move of the item and goes back with its reset.
  item.Move({1000, 0});
  EXPECT_FALSE(item.Inside(Vector3d(100, 200, 0)));
  EXPECT_TRUE(item.Inside(Vector3d(1100, 200, 0)));
  item.Reset();
  EXPECT_TRUE(item.Inside(Vector3d(100, 200, 0)));
}

// --- Items in a running level ------------------------------------------------------------------------------------

class ItemTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    level = &StartLevel("PLAY_AREAS.xml");
    runner = level->UserModel();
    hunter = level->GetModelByName("Hunter");
    for (ItemRunner* item : level->Location()->Sets().Items) {
      if (item->Type == 0) bonus = static_cast<ItemScoreRunner*>(item);
    }
    coins = level->Location()->GetAllCoins();
  }
  std::vector<CoinRunner*> EnabledCoins() const {
    std::vector<CoinRunner*> enabled;
    for (CoinRunner* coin : coins) {
      if (coin->enabled) enabled.push_back(coin);
    }
    return enabled;
  }

  LevelMainController* level = nullptr;
  ModelHuman* runner = nullptr;
  ModelHuman* hunter = nullptr;
  ItemScoreRunner* bonus = nullptr;
  std::vector<CoinRunner*> coins;
};

TEST_F(ItemTest, ABonusItemIsPickedUpOncePerRunAndNeverByABot) {
  ASSERT_NE(bonus, nullptr);
  // Its view stands at the item, in front of the layer.
  EXPECT_EQ(bonus->EngineObject()->LocalPosition(), (engine::Vec3{1400, 505, -10}));

  PlaceCentre(*hunter, 1400, 505);
  bonus->Collision(*hunter);
  EXPECT_FALSE(bonus->inclusion);
  EXPECT_EQ(hunter->collectedBonusesCount(), 0);

  PlaceCentre(*runner, 1400 + 79.9, 505);
  bonus->Collision(*runner);
  bonus->Collision(*runner);
  EXPECT_TRUE(bonus->inclusion);
  EXPECT_EQ(runner->collectedBonusesCount(), 1);
  EXPECT_EQ(runner->CollectedPoints(), 25);
  EXPECT_EQ(services_.sounds, std::vector<std::string>{"bonus_pickup"});
  EXPECT_EQ(bonus->content()->Text(), "+25");

  // Collectable again after a reload.
  level->Reload();
  EXPECT_FALSE(bonus->inclusion);
  PlaceCentre(*runner, 1400, 505 - 79.9);
  bonus->Collision(*runner);
  EXPECT_EQ(runner->collectedBonusesCount(), 1);
}

TEST_F(ItemTest, TheRunnerRunningOverTheItemsCollectsTheBonusAndTheCoinsSwitchedOn) {
  for (int i = 0; i < 600 && Centre(*runner).X < 2400; ++i) Tick();
  ASSERT_GE(Centre(*runner).X, 2400);
  EXPECT_EQ(runner->collectedBonusesCount(), 1);
  // Every spot is on the runner's way; three of the four are switched on, one coin each.
  EXPECT_EQ(runner->controllerStatistics().coinsCollected(), 3);
  EXPECT_EQ(services_.coins, 3);
  for (CoinRunner* coin : coins) EXPECT_EQ(coin->inclusion, true);
}

// The view's sprite animation player (its state checked here) is what plays: the idle atlas loops, the
// pickup atlas plays once.
void ExpectPlaying(const ItemGO& view, const std::string& atlas, int iterations) {
  const AnimationSprite& player = *view.animation();
  EXPECT_EQ(player.Atlas(), atlas);
  EXPECT_EQ(player.Iterations, iterations);
  EXPECT_TRUE(player.IsWork());
  EXPECT_EQ(player.Renderer(), view.spriteRenderer());
  EXPECT_EQ(view.spriteRenderer()->atlas, atlas);
}

TEST_F(ItemTest, TheItemViewsTextRisesForOneSecondThenHides) {
  ItemGO& view = *bonus->content();
  engine::Object& text = *view.TextObject();
  const engine::Vec3 start = view.defaultTextPos();
  EXPECT_FALSE(text.ActiveSelf());
  ExpectPlaying(view, view.atlas, -1);
  EXPECT_TRUE(view.spriteRenderer()->flipY);

  // The idle animation loops on through ten seconds of frames.
  FrameAt(10);
  EXPECT_TRUE(view.animation()->IsWork());
  EXPECT_TRUE(view.spriteRenderer()->frame.starts_with("bonus_idle_0")) << view.spriteRenderer()->frame;
  view.PlayEnd(25);
  EXPECT_EQ(view.Text(), "+25");
  EXPECT_TRUE(text.ActiveSelf());
  ExpectPlaying(view, view.atlasEnd, 1);
  FrameAt(10.5);
  // The pickup's three frames at 20 a second played once, ending on its last frame.
  EXPECT_FALSE(view.animation()->IsWork());
  EXPECT_EQ(view.spriteRenderer()->frame, "bonus_collect_02");
  EXPECT_LT(text.LocalPosition().y, start.y);
  EXPECT_GT(text.LocalPosition().y, start.y - 200);
  EXPECT_TRUE(text.ActiveSelf());
  FrameAt(11.05);
  EXPECT_FLOAT_EQ(text.LocalPosition().y, start.y - 200);
  EXPECT_FALSE(text.ActiveSelf());

  // A reset in the middle of a rise puts the text back for good.
  view.PlayEnd(5);
  FrameAt(11.5);
  view.Reset();
  EXPECT_FALSE(text.ActiveSelf());
  EXPECT_EQ(text.LocalPosition(), start);
  ExpectPlaying(view, view.atlas, -1);
  FrameAt(13);
  EXPECT_EQ(text.LocalPosition(), start);
  EXPECT_FALSE(text.ActiveSelf());
}

TEST_F(ItemTest, ACoinSpotSwitchedOffIgnoresEveryFigureAndIsHidden) {
  ASSERT_EQ(coins.size(), 4u);
  CoinRunner* off = nullptr;
  for (CoinRunner* coin : coins) {
    if (!coin->enabled) off = coin;
  }
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->EngineObject()->ActiveSelf());
  PlaceCentre(*runner, off->Position().X, off->Position().Y);
  off->Collision(*runner);
  EXPECT_EQ(services_.coins, 0);

  off->SetEnable(true);
  EXPECT_TRUE(off->EngineObject()->ActiveSelf());
  off->SetCoinScore(10);
  off->SetCoinColor(LevelMainController::kGoldColor);
  EXPECT_EQ(off->content()->spriteRenderer()->color.g, LevelMainController::kGoldColor.g);
  off->Collision(*runner);
  off->Collision(*runner);
  EXPECT_EQ(services_.coins, 10);
  EXPECT_EQ(runner->controllerStatistics().coinsCollected(), 10);
  EXPECT_EQ(services_.sounds, std::vector<std::string>{"bonus_pickup"});
  EXPECT_EQ(off->content()->Text(), "+10");

  // The reset switches it off with its weight as score and white again.
  off->Reset();
  EXPECT_FALSE(off->enabled);
  EXPECT_TRUE(off->inclusion);
  EXPECT_EQ(off->score, off->defaultScore);
  EXPECT_EQ(off->CurrentColor, ItemRunner::kWhite);
  EXPECT_EQ(off->content()->spriteRenderer()->color, (engine::Rgba{1, 1, 1, 1}));
}

TEST_F(ItemTest, EveryRunChoosesCoinsForTheLevelsTotalAndGivesThemTheirValues) {
  auto enabledWeights = [&] {
    int sum = 0;
    for (CoinRunner* coin : EnabledCoins()) sum += coin->defaultScore;
    return sum;
  };
  EXPECT_EQ(enabledWeights(), 3);
  for (CoinRunner* coin : EnabledCoins()) EXPECT_TRUE(coin->EngineObject()->ActiveSelf());
  // Each reload draws again, with a sure gold upgrade now.
  services_.coinSettings[CoinType::CT_DEFAULT] = {2, 0, 0};
  services_.coinSettings[CoinType::CT_GOLD] = {7, 1.0f, 1};
  for (int reload = 0; reload < 5; ++reload) {
    level->Reload();
    ASSERT_EQ(enabledWeights(), 3);
    int gold = 0;
    for (CoinRunner* coin : EnabledCoins()) {
      EXPECT_FALSE(coin->inclusion);
      if (coin->score == 7) {
        ++gold;
        EXPECT_EQ(coin->CurrentColor, LevelMainController::kGoldColor);
      } else {
        EXPECT_EQ(coin->score, 2);
      }
    }
    EXPECT_EQ(gold, 1);
  }
}

// --- Spawn points ----------------------------------------------------------------------------------------------

TEST_F(ItemTest, ASpawnPointStartsItsMoveOrNothing) {
  struct Case {
    const char* spawn;
    bool plays;
    const char* move;
    int frame;
    int facing;
  } cases[] = {{"RunFromFrame3", true, "Run", 3, 1},
               {"RunBackwards", true, "Run", 0, -1},
               {"BotStart", false, "", 0, 1},
               {"NoSuchMove", false, "", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawn);
    const SpawnRunner& spawn = *level->Location()->GetSpawnByName(c.spawn);
    EXPECT_EQ(spawn.Reaction != nullptr, std::string_view(c.spawn) != "BotStart");
    runner->Reset();
    const SpawnPoint point{Vector3d(spawn.Position().X, spawn.Position().Y, 0), spawn.Reaction.get()};
    runner->Start(&point);
    EXPECT_EQ(runner->IsPlay(), c.plays);
    EXPECT_EQ(runner->AnimationName(), c.move);
    EXPECT_EQ(runner->CurrentFrame(), c.frame);
    EXPECT_EQ(runner->Sign(), c.facing);
    const Vector3d& pivot = *runner->ModelObject()->Position("NPivot", true);
    EXPECT_NEAR(pivot.X, point.Position.X, 1e-9);
    EXPECT_NEAR(pivot.Y, point.Position.Y, 1e-9);
  }
}

// --- The coin choice -------------------------------------------------------------------------------------------

// Coin spots made from elements, without a level.
class CoinChoice {
 public:
  // One spot per weight; `groups[i]` is the group of spot i.
  CoinChoice(std::vector<int> weights, std::vector<int> groups) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
      pugi::xml_node node = document_.append_child("Item");
      node.append_attribute("Type") = 1;
      node.append_attribute("Score") = weights[i];
      node.append_attribute("GroupId") = groups[i];
      coins_.push_back(std::make_unique<CoinRunner>(node));
      pointers_.push_back(coins_.back().get());
    }
  }
  // Which spots the choice switches on; `random` is left where the choice left it.
  std::vector<bool> Choose(int total, Random& random,
                           std::size_t replayedShuffles = CoinSetter::kReplayedShuffles) {
    for (CoinRunner* coin : pointers_) coin->Reset();
    CoinSetter::SetCoins(pointers_, total, random, replayedShuffles);
    return Switched();
  }
  std::vector<bool> Choose(int total, std::uint32_t seed,
                           std::size_t replayedShuffles = CoinSetter::kReplayedShuffles) {
    Random random(seed);
    return Choose(total, random, replayedShuffles);
  }
  // How many times the choice looks at a group (to shuffle it or to draw from it).
  std::size_t GroupLooks(int total, std::uint32_t seed, std::size_t replayedShuffles) {
    for (CoinRunner* coin : pointers_) coin->Reset();
    Random random(seed);
    return CoinSetter::SetCoins(pointers_, total, random, replayedShuffles);
  }
  // The same by the choice as it was, looking at every group in every round: rounds of whole shuffles until
  // `replayedShuffles` spots have been shuffled (with no end by default), then rounds where each group whose
  // least weight off fits draws one of its spots that are off (the last one off takes the place of a spot
  // switched on).
  std::vector<bool> ChooseLookingAtEveryGroup(int total, Random& random,
                                              std::size_t replayedShuffles = SIZE_MAX) {
    for (CoinRunner* coin : pointers_) coin->Reset();
    CoinSetter::Groups groups = CoinSetter::Group(pointers_);
    ListExtension::Shuffle(groups.groupIDs, random);
    std::int64_t remaining = total;
    const auto fits = [&](const CoinRunner* coin) { return !coin->enabled && coin->score <= remaining; };
    const auto open = [&] { return remaining > 0 && std::any_of(pointers_.begin(), pointers_.end(), fits); };
    const auto switchOn = [&](CoinRunner* coin) {
      coin->SetEnable(true);
      remaining -= coin->score;
    };
    std::size_t shuffled = 0;
    while (open() && shuffled < replayedShuffles) {
      for (const int id : groups.groupIDs) {
        std::vector<CoinRunner*>& group = groups.groups[id];
        ListExtension::Shuffle(group, random);
        shuffled += group.size();
        const auto drawn = std::find_if(group.begin(), group.end(), [](const CoinRunner* c) { return !c->enabled; });
        if (drawn != group.end() && (*drawn)->score <= remaining) switchOn(*drawn);
      }
    }
    for (auto& [id, group] : groups.groups) std::erase_if(group, [](const CoinRunner* c) { return c->enabled; });
    while (open()) {
      for (const int id : groups.groupIDs) {
        std::vector<CoinRunner*>& off = groups.groups[id];
        if (std::none_of(off.begin(), off.end(), fits)) continue;
        const auto drawn = static_cast<std::size_t>(random.NextInt(0, static_cast<int>(off.size())));
        if (!fits(off[drawn])) continue;
        switchOn(off[drawn]);
        off[drawn] = off.back();
        off.pop_back();
      }
    }
    return Switched();
  }
  const std::vector<CoinRunner*>& Coins() const { return pointers_; }

 private:
  std::vector<bool> Switched() const {
    std::vector<bool> on;
    for (const CoinRunner* coin : pointers_) on.push_back(coin->enabled);
    return on;
  }

  pugi::xml_document document_;
  std::vector<std::unique_ptr<CoinRunner>> coins_;
  std::vector<CoinRunner*> pointers_;
};

int Count(const std::vector<bool>& on) { return static_cast<int>(std::count(on.begin(), on.end(), true)); }

TEST(CoinSetterTest, PlacesTheTotalWhereTheSpotsAllowIt) {
  struct Case {
    const char* what;
    std::vector<int> weights;
    std::vector<int> groups;
    int total;
    int switchedOn;
  } cases[] = {
      {"three of weight 1 in one group, total 2", {1, 1, 1}, {0, 0, 0}, 2, 2},
      {"weights 3 and 3, total 5: 2 stay unplaced", {3, 3}, {0, 0}, 5, 1},
      {"total 0", {1, 1, 1}, {0, 1, 2}, 0, 0},
      {"two groups of one spot of weight 2, total 2", {2, 2}, {0, 1}, 2, 1},
      {"a total above every spot", {1, 1}, {0, 1}, 10, 2},
      {"no spot fits", {4, 5}, {0, 1}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoinChoice choice(c.weights, c.groups);
    for (std::uint32_t seed = 0; seed < 20; ++seed) EXPECT_EQ(Count(choice.Choose(c.total, seed)), c.switchedOn);
  }
}

// Spot weights and groups of a random shape: up to `spots` spots of weights from `lowest` to `highest` in up to
// `groups` groups, and a total up to 19.
struct Shape {
  std::vector<int> weights;
  std::vector<int> groups;
  int total;
};
Shape RandomShape(Random& shapes, int spots, int lowest = 0, int highest = 4, int groups = 4) {
  Shape shape;
  const int count = shapes.NextInt(1, spots + 1);
  for (int i = 0; i < count; ++i) {
    shape.weights.push_back(shapes.NextInt(lowest, highest + 1));
    shape.groups.push_back(shapes.NextInt(0, groups));
  }
  shape.total = shapes.NextInt(0, 20);
  return shape;
}

struct CoinCase {
  const char* what;
  std::vector<int> weights;
  std::vector<int> groups;
  int total;
};

TEST(CoinSetterTest, TheSameSeedGivesTheSpotsTheWholeShufflesGaveAndLeavesTheGeneratorWhereTheyDid) {
  const CoinCase cases[] = {
      {"a shipped level: 15 spots and 3, total 10", std::vector<int>(18, 1),
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3}, 10},
      {"one group, weights 1 to 3", {1, 2, 3, 1, 2, 3, 1}, {0, 0, 0, 0, 0, 0, 0}, 7},
      {"spots that seldom fit", {2, 2, 2, 2, 2, 2, 1, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"weight 0 in one group", {0, 0, 0, 0, 0, 1}, {5, 5, 5, 5, 5, 5}, 1},
      {"many groups of one", {1, 1, 2, 1, 3}, {4, 3, 2, 1, 0}, 4},
      {"a weight below 0", {1, -2, 1, 3}, {0, 0, 1, 1}, 2},
      {"nothing fits", {4, 5}, {0, 1}, 3},
      {"total 0", {1, 1}, {0, 0}, 0},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.what);
    CoinChoice choice(c.weights, c.groups);
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
      Random before(seed);
      Random now(seed);
      EXPECT_EQ(choice.Choose(c.total, now), choice.ChooseLookingAtEveryGroup(c.total, before)) << "seed " << seed;
      EXPECT_TRUE(now == before) << "seed " << seed;
    }
  }
  Random shapes(7);
  for (int trial = 0; trial < 300; ++trial) {
    const Shape shape = RandomShape(shapes, 16, -1);
    CoinChoice choice(shape.weights, shape.groups);
    Random before(static_cast<std::uint32_t>(trial));
    Random now(static_cast<std::uint32_t>(trial));
    EXPECT_EQ(choice.Choose(shape.total, now), choice.ChooseLookingAtEveryGroup(shape.total, before))
        << "trial " << trial;
    EXPECT_TRUE(now == before) << "trial " << trial;
  }
}

TEST(CoinSetterTest, PastTheReplayedShufflesTheSameSeedGivesTheSpotsAndDrawsOfLookingAtEveryGroup) {
  // Weights below 0 make what remains grow again, so groups that could not fit come back.
  Random shapes(23);
  for (int trial = 0; trial < 3000; ++trial) {
    const Shape shape = RandomShape(shapes, 24, -3, 9, 10);
    const auto replayed = static_cast<std::size_t>(shapes.NextInt(0, 3) * 8);
    CoinChoice choice(shape.weights, shape.groups);
    Random before(static_cast<std::uint32_t>(trial));
    Random now(static_cast<std::uint32_t>(trial));
    EXPECT_EQ(choice.Choose(shape.total, now, replayed),
              choice.ChooseLookingAtEveryGroup(shape.total, before, replayed))
        << "trial " << trial;
    EXPECT_TRUE(now == before) << "trial " << trial;
  }
}

TEST(CoinSetterTest, WhileASpotBelowZeroIsOffTheGroupsThatCannotFitAreNotLookedAt) {
  // One group of spots of weight 0 with spots below 0 among them, each of the other groups one spot too heavy
  // for what remains, total 1; no shuffle is replayed. Every spot of the first group fits, one a round, and
  // the others fit only once a spot below 0 has raised what remains: a look at a group that can fit switches
  // a spot on, so there are no more looks than spots.
  struct Case {
    const char* what;
    int belowZero;  // spots of weight -1 in the first group
    int heavy;      // the weight of each other group's spot
  } cases[] = {
      {"one spot of -1; the others fit once it is on", 1, 2},
      {"five spots of -1; the others never fit", 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> weights(500, 0);
    weights.insert(weights.end(), c.belowZero, -1);
    std::vector<int> groups(weights.size(), 0);
    for (int group = 1; group <= 500; ++group) {
      weights.push_back(c.heavy);
      groups.push_back(group);
    }
    CoinChoice choice(weights, groups);
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
      EXPECT_LE(choice.GroupLooks(1, seed, 0), weights.size()) << "seed " << seed;
    }
  }
}

TEST(CoinSetterTest, PastTheReplayedShufflesEachSpotComesWithTheOddsTheShufflesGaveIt) {
  const CoinCase cases[] = {
      {"two groups", {1, 1, 1, 2, 2}, {0, 0, 0, 1, 1}, 3},
      {"spots that seldom fit", {2, 0, 2, 1, 2}, {0, 0, 0, 0, 0}, 1},
      {"four groups", {1, 2, 1, 3, 1, 1, 2}, {0, 1, 2, 0, 1, 2, 3}, 6},
      {"a weight below 0", {2, -1, 2, 1}, {0, 0, 1, 1}, 1},
  };
  constexpr int kSeeds = 4000;
  // Drawn straight from the start, and after the first round or two.
  for (const std::size_t replayed : {std::size_t{0}, std::size_t{6}}) {
    for (const CoinCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << replayed << " shuffled first");
      CoinChoice choice(c.weights, c.groups);
      // How often each spot is switched on, by the whole shuffles and drawn straight.
      std::vector<int> shuffled(c.weights.size());
      std::vector<int> drawn(c.weights.size());
      for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        Random random(seed);
        const std::vector<bool> before = choice.ChooseLookingAtEveryGroup(c.total, random);
        const std::vector<bool> now = choice.Choose(c.total, seed + kSeeds, replayed);
        for (std::size_t i = 0; i < before.size(); ++i) {
          shuffled[i] += before[i];
          drawn[i] += now[i];
        }
      }
      for (std::size_t i = 0; i < shuffled.size(); ++i) {
        // Four standard deviations of the difference of two counts out of 4000, at worst.
        EXPECT_NEAR(drawn[i], shuffled[i], 4 * std::sqrt(2 * kSeeds * 0.25)) << "spot " << i;
      }
    }
  }
}

TEST(CoinSetterTest, ManySpotsThatSeldomFitEndWithTheFewThatDo) {
  // 19,000 spots of weight 2 and one of weight 1 in one group, total 1: each try draws the one that fits with
  // odds of 1 in 19,001.
  std::vector<int> weights(19001, 2);
  weights[12345] = 1;
  CoinChoice seldom(weights, std::vector<int>(weights.size(), 0));
  std::vector<bool> only(weights.size());
  only[12345] = true;
  EXPECT_EQ(seldom.Choose(1, 3), only);
  // 19,001 spots of weight 0: every one is switched on, one a round.
  CoinChoice free(std::vector<int>(19001, 0), std::vector<int>(19001, 0));
  EXPECT_EQ(Count(free.Choose(1, 3)), 19001);
}

TEST(CoinSetterTest, ALookCanDrawASpotThatDoesNotFitAndTakeNothing) {
  // One group of 99 spots of weight 2 and one of weight 1, total 1, nothing shuffled first: each look draws
  // the one that fits with odds of 1 in 100, so the one spot placed takes about 100 looks.
  std::vector<int> weights(100, 2);
  weights[0] = 1;
  CoinChoice choice(weights, std::vector<int>(weights.size(), 0));
  constexpr std::uint32_t kSeeds = 200;
  std::size_t looks = 0;
  for (std::uint32_t seed = 0; seed < kSeeds; ++seed) looks += choice.GroupLooks(1, seed, 0);
  EXPECT_NEAR(static_cast<double>(looks) / kSeeds, 100, 25);
}

TEST(CoinSetterTest, NeverExceedsTheTotalAndStopsOnlyWhenNothingFits) {
  for (const std::size_t replayed : {CoinSetter::kReplayedShuffles, std::size_t{0}}) {
    SCOPED_TRACE(replayed);
    Random shapes(11);
    for (int trial = 0; trial < 200; ++trial) {
      const Shape shape = RandomShape(shapes, 11);
      const int spots = static_cast<int>(shape.weights.size());
      CoinChoice choice(shape.weights, shape.groups);
      const std::vector<bool> on = choice.Choose(shape.total, static_cast<std::uint32_t>(trial), replayed);
      int placed = 0;
      for (int i = 0; i < spots; ++i) placed += on[i] ? shape.weights[i] : 0;
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", total " << shape.total << ", placed " << placed);
      ASSERT_LE(placed, shape.total);
      if (placed < shape.total) {
        for (int i = 0; i < spots; ++i) {
          EXPECT_TRUE(on[i] || shape.weights[i] > shape.total - placed) << "spot " << i << " fits";
        }
      }
    }
  }
}

TEST(CoinSetterTest, EachRoundTakesAtMostOneSpotPerGroupInTheShuffledGroupOrder) {
  // Two groups of two spots of weight 1 and a total of 2: the first round takes one spot from each group.
  CoinChoice pairs({1, 1, 1, 1}, {0, 0, 1, 1});
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    const std::vector<bool> on = pairs.Choose(2, seed);
    EXPECT_EQ(on[0] + on[1], 1) << "seed " << seed;
    EXPECT_EQ(on[2] + on[3], 1) << "seed " << seed;
  }
  // One spot of weight 2 in each of two groups and a total of 2: the group shuffled first gets it, and over
  // the seeds both groups come first.
  CoinChoice rivals({2, 2}, {0, 1});
  bool first = false;
  bool second = false;
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    const std::vector<bool> on = rivals.Choose(2, seed);
    first = first || on[0];
    second = second || on[1];
  }
  EXPECT_TRUE(first && second);
  // The same seed gives the same choice.
  CoinChoice many({1, 2, 1, 3, 1, 1, 2}, {0, 1, 2, 0, 1, 2, 3});
  EXPECT_EQ(many.Choose(6, 5), many.Choose(6, 5));
}

TEST(CoinSetterTest, SpotsOfWeightZeroComeWithoutUsingUpTheTotal) {
  // The first round draws every group's one spot: both of weight 0 fit the total of 1, and so does the last.
  CoinChoice choice({0, 0, 1}, {0, 1, 2});
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    EXPECT_EQ(choice.Choose(1, seed), (std::vector<bool>{true, true, true})) << "seed " << seed;
  }
  // Without spots nothing is drawn.
  Random random(4);
  const Random untouched(4);
  CoinSetter::SetCoins({}, 5, random);
  EXPECT_EQ(random, untouched);
}

}  // namespace
}  // namespace freerun
