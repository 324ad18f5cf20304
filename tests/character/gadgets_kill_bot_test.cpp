/*
 * Fires the kill gadget through ControllerGadgets against a fake level and checks who is struck,
 * what is spent and how the struck figure moves. The fake hands out the player, the bots in the
 * order they were added and the item counts, and it records each Consume. Bots are placed with Bot
 * before the gadget is activated. The results are read back from the figures, the player's
 * statistics and the fake's counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catching_test_support.h"
#include "character/gadgets/controller_gadgets.h"
#include "character/gadgets/gadget_kill_bot.h"
#include "character/gadgets/gadget_level.h"
#include "character/model/model_line.h"
#include "character/model/model_object.h"

namespace freerun {
namespace {

// Keeps the level's state in plain public fields, so that a test can change it between two calls.
// An item that isn't in counts reads as 0.
class FakeGadgetLevel : public GadgetLevel {
 public:
  bool IsDeath() const override { return isDeath; }
  ModelHuman* GetUserModel() const override { return user; }
  std::span<ModelHuman* const> GetAllBotModels() const override { return bots; }
  int GetCount(std::string_view itemId) const override {
    auto it = counts.find(std::string(itemId));
    return it == counts.end() ? 0 : it->second;
  }
  // Lowers the count with no floor, so a charge spent at 0 would show as -1. The consumed field
  // counts the calls for all items together.
  void Consume(std::string_view itemId) override {
    --counts[std::string(itemId)];
    ++consumed;
  }

  bool isDeath = false;
  ModelHuman* user = nullptr;
  std::vector<ModelHuman*> bots;
  std::map<std::string, int> counts;
  int consumed = 0;
};

class KillGadgetTest : public testing_support::FiguresTest {
 protected:
  void SetUp() override {
    FiguresTest::SetUp();
    player = &Figure("Player", true);
    gadgetLevel.user = player;
    gadgetLevel.counts["GADGET_FORCEBLASTER"] = 3;
  }
  // Adds the figure behind the earlier ones, and that order decides who is struck first. The level
  // keeps a bare pointer, so clearing bots doesn't destroy the figure.
  ModelHuman& Bot(const std::string& name, double x, double y = 0) {
    ModelHuman& bot = Figure(name, false, {"Player"}, x, y);
    gadgetLevel.bots.push_back(&bot);
    return bot;
  }
  static bool Untouched(ModelHuman& bot) { return !bot.IsDeath() && !bot.IsPhysics(); }
  // Start minus End is taken as the velocity: 12 and 10 along X give 2.
  static Vector3d PivotVelocity(ModelHuman& bot) {
    const ModelNode& pivot = *bot.GetNode(NodeName::Pivot);
    return *pivot.Start - *pivot.End;
  }
  int Charges() { return gadgetLevel.counts["GADGET_FORCEBLASTER"]; }

 public:
  // Public because the case lambdas reach these members through a KillGadgetTest reference, which
  // protected access from a TEST_F subclass wouldn't allow.
  ModelHuman* player = nullptr;
  FakeGadgetLevel gadgetLevel;
};

TEST_F(KillGadgetTest, WithoutChargesTheButtonDoesNothing) {
  ModelHuman& bot = Bot("Hunter", 100);
  gadgetLevel.counts["GADGET_FORCEBLASTER"] = 0;
  ControllerGadgets gadgets(gadgetLevel);
  gadgets.ActivateGadget(GadgetType::KillBot);
  EXPECT_EQ(gadgetLevel.consumed, 0);
  EXPECT_TRUE(Untouched(bot));
  EXPECT_EQ(player->controllerStatistics().killedHunter(), 0);
}

TEST_F(KillGadgetTest, NothingIsSpentWithoutALiveAppearedBotInReach) {
  struct Case {
    const char* what;
    double x;
    std::function<void(KillGadgetTest&, ModelHuman& bot)> apply;
  };
  // Order matters: nothing brings the player back to life after the fifth case, so a case added
  // behind it could spend nothing for that reason alone. The last case isn't affected, as it has
  // no player at all.
  const Case cases[] = {
      {"bot out of reach", 300, [](KillGadgetTest&, ModelHuman&) {}},
      {"bot already dead", 100, [](KillGadgetTest&, ModelHuman& bot) { bot.Death(GameEndType::GE_DEATH); }},
      {"bot not yet appeared", 100, [](KillGadgetTest&, ModelHuman& bot) { bot.SetIsDelayEnd(false); }},
      {"run already lost", 100, [](KillGadgetTest& t, ModelHuman&) { t.gadgetLevel.isDeath = true; }},
      {"player dead", 100, [](KillGadgetTest& t, ModelHuman&) { t.player->Death(GameEndType::GE_DEATH); }},
      {"no player", 100, [](KillGadgetTest& t, ModelHuman&) { t.gadgetLevel.user = nullptr; }},
  };
  for (const Case& c : cases) {
    gadgetLevel.bots.clear();
    gadgetLevel.isDeath = false;
    ModelHuman& bot = Bot(std::string("Hunter ") + c.what, c.x);
    c.apply(*this, bot);
    ControllerGadgets gadgets(gadgetLevel);
    gadgets.ActivateGadget(GadgetType::KillBot);
    EXPECT_EQ(gadgetLevel.consumed, 0) << c.what;
    // Untouched can't be used here, since one of the bots is dead before the gadget fires.
    EXPECT_EQ(bot.IsPhysics(), false) << c.what;
    gadgetLevel.user = player;
  }
  EXPECT_EQ(player->controllerStatistics().killedHunter(), 0);
}

// At 250 the first bot is still in reach, while the 300 of the previous test is not.
TEST_F(KillGadgetTest, TheFirstBotInLevelOrderIsStruckEvenIfAnotherIsNearer) {
  ModelHuman& first = Bot("Far hunter", 250);
  ModelHuman& nearer = Bot("Near hunter", 40);
  ControllerGadgets gadgets(gadgetLevel);
  gadgets.ActivateGadget(GadgetType::KillBot);

  EXPECT_TRUE(first.IsDeath());
  EXPECT_TRUE(first.IsPhysics());
  EXPECT_EQ(first.controllerStatistics().deathFromHunter(), 1);  // a murder
  EXPECT_TRUE(Untouched(nearer));
  EXPECT_EQ(Charges(), 2);
  EXPECT_EQ(player->controllerStatistics().killedHunter(), 1);
  EXPECT_TRUE(Effects(*player).AntibotEffect()->GetObject().ActiveSelf());
  EXPECT_FALSE(gadgets.GetGadget(GadgetType::KillBot)->IsActive());

  // The second use skips the dead bot and takes the next.
  gadgets.ActivateGadget(GadgetType::KillBot);
  EXPECT_TRUE(nearer.IsDeath());
  EXPECT_EQ(Charges(), 1);
}

// Multiplying by side folds both directions into one check: a bot at -150 thrown to the left has a
// negative X velocity, and that times -1 is above 0.
TEST_F(KillGadgetTest, TheStruckBotIsThrownAwayFromThePlayerAndDisappearsAfterItsLifeTime) {
  for (double side : {1.0, -1.0}) {
    gadgetLevel.bots.clear();
    ModelHuman& bot = Bot(side > 0 ? "Right" : "Left", 150 * side);
    ControllerGadgets gadgets(gadgetLevel);
    gadgets.ActivateGadget(GadgetType::KillBot);
    ASSERT_TRUE(bot.IsDeath());
    EXPECT_GT(PivotVelocity(bot).X * side, 0.0) << side;

    const double startX = bot.GetNode(NodeName::Pivot)->Start->X;
    for (int i = 0; i < 20; ++i) bot.Render();
    EXPECT_GT((bot.GetNode(NodeName::Pivot)->Start->X - startX) * side, 10.0) << side;
    EXPECT_TRUE(bot.IsEnabled());
    for (int i = 20; i < 120; ++i) bot.Render();  // a LifeTime of 2 s
    EXPECT_FALSE(bot.IsEnabled());
  }
}

TEST_F(KillGadgetTest, ALineCentredOnThePlayerGetsNoPushAndNoNaN) {
  // The player is moved to zero distance from one of this bot's lines, where dividing a direction
  // by its length would give 0 / 0. The isfinite checks catch infinity as well as NaN.
  ModelHuman& bot = Bot("Hunter", 60);
  const Vector3d centre = bot.ModelObject()->EdgesAll().front()->Center();
  // The player's centre of mass on that line's centre.
  player->GetNode(NodeName::CenterOfMass)->PositionStart(centre);
  ControllerGadgets gadgets(gadgetLevel);
  gadgets.ActivateGadget(GadgetType::KillBot);
  ASSERT_TRUE(bot.IsDeath());
  for (const ModelNode* node : bot.ModelObject()->NodesAll()) {
    EXPECT_TRUE(std::isfinite(node->Start->X) && std::isfinite(node->Start->Y)) << node->Name();
  }
}

TEST_F(KillGadgetTest, TheChargesAreTheForceBlastersOfTheSave) {
  ControllerGadgets gadgets(gadgetLevel);
  EXPECT_EQ(gadgets.GetChargeCount(GadgetType::KillBot), 3);
  // Spending a charge directly lowers the level's count and needs no bot.
  gadgets.SpendCharge(GadgetType::KillBot);
  EXPECT_EQ(gadgets.GetChargeCount(GadgetType::KillBot), 2);
  ASSERT_NE(gadgets.GetGadget(GadgetType::KillBot), nullptr);
  EXPECT_EQ(gadgets.GetGadget(GadgetType::KillBot)->Type(), GadgetType::KillBot);
}

}  // namespace
}  // namespace freerun
