// The wallet's count and hold, the input blocker and the progress bar.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "shell/save/user_data_manager.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/ui_blocker.h"
#include "ui/widgets/wallet_view.h"
#include "ui_test_support.h"

namespace freerun::ui {
namespace {

// Runs a wallet view against real user data and reads the count back from its coins label while
// frames advance. Changing the balance raises an event that the wallet follows by animating its
// label over one second of game time, or after release if the root is holding wallets. The user
// data must exist before the wallet is built and must outlive it.
class WalletTest : public ui_testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    data_ = UserDataManager::Init(UserDataSettings{});
    ASSERT_NE(data_, nullptr);
    // Set before the wallet exists, so it opens at 1000 with no count running.
    data_->MainData().SetCoins(1000);
    engine::Object& object = MakeWidget(*root_->ScreensParent, "Wallet");
    stars_ = &MakeWidget(object, "Stars").AddComponent<uikit::Label>();
    coins_ = &MakeWidget(object, "Coins").AddComponent<uikit::Label>();
    wallet_ = &object.AddComponent<WalletView>(stars_, coins_);
  }
  void TearDown() override {
    // Destroys the engine, and the wallet with it, while the user data is still there; the wallet
    // is subscribed to that data's event.
    UiTest::TearDown();
    UserDataManager::Clear();
  }
  int Shown() const { return std::stoi(coins_->text); }

  UserDataManager* data_ = nullptr;
  uikit::Label* stars_ = nullptr;
  uikit::Label* coins_ = nullptr;
  WalletView* wallet_ = nullptr;
};

TEST_F(WalletTest, SpendingCountsDownOverOneSecondSlowlyAtFirst) {
  EXPECT_EQ(coins_->text, "1000");
  EXPECT_EQ(stars_->text, "0");
  data_->MainData().AddCoins(-300);
  EXPECT_EQ(Shown(), 1000);
  Frames(8);  // 0.25 s: in-quad has gone 1/16 of the way
  // 300 / 16 = 18.75 coins are gone, leaving 981.25, shown as 981.
  EXPECT_EQ(Shown(), 981);
  Frames(8);  // 0.5 s: a quarter
  EXPECT_EQ(Shown(), 925);
  Frames(16);
  // The 32 frames so far make exactly one second, so the count has reached its end.
  EXPECT_EQ(Shown(), 700);
  // Game time: a stopped game holds the count.
  data_->MainData().AddCoins(100);
  engine_->Time().SetTimeScale(0);
  // 40 frames are 1.25 s of real time, enough to finish the count if it ignored the time scale.
  Frames(40);
  EXPECT_EQ(Shown(), 700);
}

// Counts beyond a float's whole numbers end on the coins exactly, the saturated balance included.
TEST_F(WalletTest, ACountEndsOnTheCoinsExactlyHoweverLarge) {
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold. The int maximum would round
  // up to 2^31 as a float, which no longer fits an int.
  for (const int coins : {16777217, 123456789, std::numeric_limits<int>::max()}) {
    data_->MainData().SetCoins(coins);
    Frames(40);
    EXPECT_EQ(coins_->text, std::to_string(coins));
  }
  data_->MainData().AddCoins(1000);
  Frames(40);
  EXPECT_EQ(coins_->text, std::to_string(std::numeric_limits<int>::max())) << "the balance stays at its limit";
}

TEST_F(WalletTest, AHeldWalletKeepsItsAmountUntilReleasedThenCountsFromIt) {
  root_->OffWalletAnimation();
  EXPECT_TRUE(wallet_->IsHeld());
  data_->MainData().AddCoins(150);
  Frames(40);
  EXPECT_EQ(Shown(), 1000);
  root_->OnWalletAnimation();
  Frames(4);  // 0.125 s: 1/64 of the way
  // 150 / 64 is about 2.3 coins, so the label is just above 1000. A jump straight to 1150 would
  // break the upper bound.
  EXPECT_GT(Shown(), 1000);
  EXPECT_LT(Shown(), 1010);
  Frames(40);
  EXPECT_EQ(Shown(), 1150);
}

TEST_F(WalletTest, EveryWalletFollowsTheCoinsAndADestroyedOneLetsGo) {
  engine::Object& second = MakeWidget(*root_->PopupParent, "Wallet2");
  uikit::Label& coins = MakeWidget(second, "Coins").AddComponent<uikit::Label>();
  // A wallet may have no stars label; null is passed for it here.
  second.AddComponent<WalletView>(nullptr, &coins);
  second.SetActive(false);  // hidden wallets count too
  wallet_->GetObject().DestroyImmediate();
  data_->MainData().AddCoins(-1000);
  Frames(40);
  EXPECT_EQ(coins.text, "0");
  // Only the second wallet is still subscribed. The destroyed one must have removed itself, or the
  // event would call into a dead object.
  EXPECT_EQ(data_->MainData().CoinsChangedEvent.Subscribers().size(), 1u);
}

// Shared by the blocker and progress bar tests, which need only the engine, the root and the log
// capture.
class BlockerTest : public ui_testing::UiTest {};

TEST_F(BlockerTest, BlockingWithoutABlockerLogsAndDoesNothingElse) {
  UIBlocker::Block();
  UIBlocker::UnBlock();
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Can't Block current == null"), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Can't UnBlock current == null"), 1);
}

TEST_F(BlockerTest, StartsHiddenAndTurnsItsSpinnerOnlyWhileShown) {
  UIBlocker& blocker = UIBlocker::Create(*root_);
  EXPECT_EQ(UIBlocker::current(), &blocker);
  EXPECT_FALSE(blocker.IsBlocking());
  engine::Object& spinner = *blocker.GetObject().Find("Spinner");
  // A full second while hidden, in which a running spinner would have turned several times.
  Frames(32);
  EXPECT_FLOAT_EQ(spinner.LocalRotation(), 0);
  UIBlocker::Block();
  EXPECT_TRUE(blocker.IsBlocking());
  // 0.1 s steps on 1/32 s frames: a turn on every fourth frame (0.125 s).
  Frames(12);
  // Twelve frames give three turns, at frames 4, 8 and 12, so each is -30 degrees.
  EXPECT_FLOAT_EQ(spinner.LocalRotation(), -90);
  UIBlocker::UnBlock();
  Frames(12);
  // Hiding stops the spinner at its angle and does not reset it.
  EXPECT_FLOAT_EQ(spinner.LocalRotation(), -90);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(BlockerTest, ProgressBarMaskUncoversTheFractionFromTheLeft) {
  engine::Object& bar = MakeWidget(*root_->ScreensParent, "Bar");
  bar.GetComponent<uikit::RectTransform>()->Place({0.5f, 0.5f}, {400, 30});
  uikit::RectMask& mask = bar.AddComponent<uikit::RectMask>();
  // A nonzero top padding shows that SetValue changes the right side alone.
  mask.paddingTop = 2;
  ProgressBar& progress = bar.AddComponent<ProgressBar>();
  progress.SetValue(0.25f);
  // The covered part is 400 * (1 - 0.25) = 300, which leaves 100 visible at the left.
  EXPECT_FLOAT_EQ(mask.paddingRight, 300);
  EXPECT_FLOAT_EQ(mask.paddingTop, 2);
  EXPECT_FLOAT_EQ(mask.CanvasArea().width, 100);
  progress.SetValue(1);
  EXPECT_FLOAT_EQ(mask.paddingRight, 0);
}

TEST_F(BlockerTest, ProgressBarWithoutAMaskIsLogged) {
  ProgressBar& progress = MakeWidget(*root_->ScreensParent, "Bare").AddComponent<ProgressBar>();
  // A missing mask costs one logged error, and the call still returns normally.
  progress.SetValue(0.5f);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no clipping mask"), 1);
}

}  // namespace
}  // namespace freerun::ui
