// The game as a player starts it, in a real window (a virtual display in CI): a scripted play presses the
// buttons by pushing mouse clicks and keys through SDL's event queue, as a player's would go.

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "../app/program_runner.h"
#include "shell/ads/ad_system.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/wallet_view.h"
#include "player_window_support.h"

namespace freerun {
namespace {

using namespace window_testing;

const std::string kContent = FREERUN_CONTENT_DIR;

using WindowPlayer = window_testing::PlayerWindow;

// An environment variable set for a test's length.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(WindowPlayer, AScriptedPlayGivesConsentVisitsTheOptionsAndTheWayToTheStoriesAndQuitsFromTheLobby) {
  bool musicInLobby = false;
  const std::vector<ScriptStep> script = {
      {"the consent popup",
       [](PlayerGame& game) { return game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton") != nullptr; },
       [](PlayerGame& game) { PushClick(MiddleOf(*game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton"))); }},
      {"the lobby", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [&](PlayerGame& game) {
         musicInLobby = SoundsManager::Instance()->Audio().IsMusicPlaying();
         PushClick(MiddleOf(ViewIn<ui::LobbyScreenView>(game).OptionsButton->GetObject()));
       }},
      {"the options", [](PlayerGame& game) { return ShownIn<ui::OptionsScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the lobby again", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [](PlayerGame& game) {
         PushClick(MiddleOf(ViewIn<ui::LobbyScreenView>(game).PlayButton->GetObject()));
       }},
      {"the modes", [](PlayerGame& game) { return ShownIn<ui::ChooseModeScreen>(game); },
       [](PlayerGame& game) {
         PushClick(MiddleOf(ViewIn<ui::ChooseModeScreenView>(game).ClassicModeItemView->Button->GetObject()));
       }},
      {"the locations",
       [](PlayerGame& game) {
         return ShownIn<ui::SelectLocationScreen>(game) &&
                !ViewIn<ui::SelectLocationScreenView>(game).ScrollSnap->IsSnapping();
       },
       [](PlayerGame& game) {
         const ui::ScrollSnap& carousel = *ViewIn<ui::SelectLocationScreenView>(game).ScrollSnap;
         PushClick(MiddleOf(carousel.Content()->GetObject().GetChild(carousel.CurrentIndex())));
       }},
      {"the stories", [](PlayerGame& game) { return ShownIn<ui::SelectStoryScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the locations again", [](PlayerGame& game) { return ShownIn<ui::SelectLocationScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the modes again", [](PlayerGame& game) { return ShownIn<ui::ChooseModeScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the lobby once more", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the quit question", [](PlayerGame& game) { return ShownIn<ui::AlertPopup>(game); },
       [](PlayerGame& game) {
         PushClick(MiddleOf(ViewIn<ui::AlertPopupView>(game).QuitButton->GetObject()));
       }},
  };
  const std::string summary = Play(script, "3600");
  EXPECT_TRUE(musicInLobby) << "the menu music plays in the lobby";
  EXPECT_NE(summary.find(" 0 errors logged"), std::string::npos) << summary;
  EXPECT_TRUE(std::filesystem::exists(data_ / "UserData.data")) << "the consent was kept";
}

// On a German desktop: the video offer, the stand-in's placeholder video, then the congratulations in the
// game's own alert, in German, while the frames go on; its button ends the flow and the header counts up to the
// new coins.
TEST_F(WindowPlayer, TheFreeCoinsVideoPlaysAsTheAdStandInsPlaceholderAndPays) {
  const ScopedEnvironment german("LANGUAGE", "de");
  int coinsBefore = -1;
  bool placeholderShown = false;
  std::uint32_t noticeOpenedAt = 0;
  const auto coinsInTheHeader = [](PlayerGame& game) {
    return ViewIn<ui::GetFreeScreenView>(game).GetObject().GetComponentInChildren<ui::WalletView>()->CoinsText->text;
  };
  const auto translation = [](std::string_view key) {
    return LocalizationManager::Instance()->GetTranslation(key, "ger").value_or("(none)");
  };
  const std::vector<ScriptStep> script = {
      {"the consent popup",
       [](PlayerGame& game) { return game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton") != nullptr; },
       [](PlayerGame& game) { PushClick(MiddleOf(*game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton"))); }},
      {"the lobby", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [](PlayerGame& game) { PushClick(MiddleOf(ViewIn<ui::LobbyScreenView>(game).GetFreeButton->GetObject())); }},
      {"the free coins", [](PlayerGame& game) { return ShownIn<ui::GetFreeScreen>(game); },
       [&](PlayerGame& game) {
         coinsBefore = UserDataManager::Instance()->MainData().GetCoins();
         EXPECT_EQ(coinsInTheHeader(game), std::to_string(coinsBefore));
         PushClick(MiddleOf(ViewIn<ui::GetFreeScreenView>(game).VideoButton->GetObject()));
       }},
      {"the video offer", [](PlayerGame& game) { return ShownIn<ui::AlertPopup>(game); },
       [](PlayerGame& game) { PushClick(MiddleOf(ViewIn<ui::AlertPopupView>(game).QuitButton->GetObject())); }},
      {"the placeholder video", [](PlayerGame& game) { return game.AdPlaceholder().Current().has_value(); },
       [&](PlayerGame&) { placeholderShown = true; }},
      {"the congratulations",
       [&](PlayerGame& game) {
         return !game.AdPlaceholder().Current() && ShownIn<ui::AlertPopup>(game) &&
                ViewIn<ui::AlertPopupView>(game).Title->text == translation("store_congrats_title");
       },
       [&](PlayerGame& game) {
         const ui::AlertPopupView& notice = ViewIn<ui::AlertPopupView>(game);
         EXPECT_EQ(notice.Message->text, translation("store_congrats_text"));
         EXPECT_EQ(notice.ButtonOKText->text, translation("ctrl_ok"));
         EXPECT_FALSE(notice.CancelButton->GetObject().ActiveSelf());
         EXPECT_EQ(UserDataManager::Instance()->MainData().GetCoins(), coinsBefore + AdSystem::kRewardCoins);
         noticeOpenedAt = game.Steps();
       }},
      {"the game going on under the notice",
       [&](PlayerGame& game) { return game.Steps() > noticeOpenedAt + 30; },
       [](PlayerGame& game) {
         EXPECT_TRUE(ShownIn<ui::AlertPopup>(game));
         EXPECT_EQ(AdSystem::current()->currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
         PushClick(MiddleOf(ViewIn<ui::AlertPopupView>(game).QuitButton->GetObject()));
       }},
      {"the flow's end and the new coins in the header",
       [&](PlayerGame& game) {
         return !ShownIn<ui::AlertPopup>(game) && AdSystem::current()->isDecisionNone() &&
                coinsInTheHeader(game) == std::to_string(coinsBefore + AdSystem::kRewardCoins);
       },
       [](PlayerGame& game) {
         EXPECT_TRUE(ShownIn<ui::GetFreeScreen>(game));
         PushEscape();
       }},
      {"back in the lobby", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the quit question", [](PlayerGame& game) { return ShownIn<ui::AlertPopup>(game); },
       [](PlayerGame& game) { PushClick(MiddleOf(ViewIn<ui::AlertPopupView>(game).QuitButton->GetObject())); }},
  };
  const std::string summary = Play(script, "1500");
  EXPECT_TRUE(placeholderShown);
  EXPECT_NE(summary.find(" 0 errors logged"), std::string::npos) << summary;
}

// A copy of the game's content with a change, for as long as it lives.
class ChangedContent {
 public:
  ChangedContent(const std::filesystem::path& beside, const std::function<void(const std::filesystem::path&)>& change)
      : root_(beside.parent_path() / (beside.filename().string() + "_content")) {
    std::filesystem::copy(FREERUN_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
    change(root_);
  }
  ~ChangedContent() { std::filesystem::remove_all(root_); }
  ChangedContent(const ChangedContent&) = delete;
  ChangedContent& operator=(const ChangedContent&) = delete;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The game's content with a store catalogue that does not parse.
class BrokenStoreContent : public ChangedContent {
 public:
  explicit BrokenStoreContent(const std::filesystem::path& beside)
      : ChangedContent(beside, [](const std::filesystem::path& root) {
          std::ofstream(root / "Commons" / "Shop_payed.xml") << "<Shop><Category";
        }) {}
};

// The native box's stand-in that answers at once and keeps what it was asked.
class AnsweredAlert final : public engine::Alert {
 public:
  void Show(engine::AlertRequest request, engine::AlertCallback onAnswer) override {
    messages.push_back(request.message);
    if (onAnswer) onAnswer(engine::AlertAnswer::Dismissed);
  }
  std::vector<std::string> messages;
};

std::vector<ScriptStep> GiveConsent() {
  return {{"the consent popup",
           [](PlayerGame& game) { return game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton") != nullptr; },
           [](PlayerGame& game) { PushClick(MiddleOf(*game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton"))); }}};
}

// A start-up that cannot go on (here a store catalogue that does not parse) tells the player in the one box
// left to the native alert. In a test that box is a failure the test reports, and the game still ends.
TEST_F(WindowPlayer, ANativeBoxThatATestReachesIsAFailureItReportsNotAWait) {
  const BrokenStoreContent content(data_);
  content_ = content.Root();
  EXPECT_NONFATAL_FAILURE(
      Play(GiveConsent(), "1500", {}, 1),
      "the game opened a native box: \"freerun\": The store or the location catalogue cannot be read");
}

// The same start-up with its box answered: the game closes as a failure, with exit code 1 and the reason on its
// error stream, so that whatever started it can tell it from a quit.
TEST_F(WindowPlayer, AStartUpThatStopsEndsTheGameAsAFailureAndSaysWhy) {
  AnsweredAlert alert;
  const BrokenStoreContent content(data_);
  content_ = content.Root();
  PlayerGameHooks hooks;
  hooks.alert = &alert;
  const std::string err = Play(GiveConsent(), "1500", hooks, 1);
  ASSERT_EQ(alert.messages.size(), 1u);
  EXPECT_NE(alert.messages[0].find("The game cannot start and will close."), std::string::npos) << alert.messages[0];
  EXPECT_NE(err.find("freerun: the game could not start: the store or the location catalogue cannot be read\n"),
            std::string::npos)
      << err;
}

// Content without its language files stops the start-up as a catalogue that cannot be read does, before the
// consent is asked (there would be no text to ask it with): the box, its text built in, and exit code 1.
TEST_F(WindowPlayer, ContentWithoutLanguageFilesStopsTheStartUp) {
  AnsweredAlert alert;
  const ChangedContent content(data_, [](const std::filesystem::path& root) {
    std::filesystem::remove_all(root / LocalizationManager::kFolder);
  });
  content_ = content.Root();
  PlayerGameHooks hooks;
  hooks.alert = &alert;
  const std::string err = Play({}, "1500", hooks, 1);
  ASSERT_EQ(alert.messages.size(), 1u);
  EXPECT_EQ(alert.messages[0],
            "The game's texts cannot be read (Localization/localization_list.xml cannot be read). The game cannot "
            "start and will close.");
  EXPECT_NE(err.find("freerun: the game could not start: the game's texts cannot be read"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(data_ / UserDataManager::kFileName)) << "nothing was asked or stored";
}

// The same start-up bounded in steps: the alert, which the window then draws itself, closes at the step given
// and the game fails with the start-up's line. Within a time limit: an alert that waited for a click (the
// native box) would hold the game for good.
TEST_F(WindowPlayer, QuitAfterEndsAStartUpThatHasStoppedAtItsStep) {
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  const ChangedContent content(data_, [](const std::filesystem::path& root) {
    std::filesystem::remove_all(root / LocalizationManager::kFolder);
  });
  const auto result = app_testing::RunCommand(
      "timeout -k 5 60 " + tools_test::Quote(tools_test::ToolPath("freerun").string()) + " --content " +
      tools_test::Quote(content.Root().string()) + " --data " + tools_test::Quote(data_.string()) +
      " --quit-after 120");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("freerun: played 120 steps;"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("freerun: the game could not start: the game's texts cannot be read"),
            std::string::npos)
      << result.output;
}

// A save the game cannot read: the session is played, the player told once in the game's own alert (no native
// box: the guard would fail the test), and the exit says that the progress was not kept, naming the folder.
TEST_F(WindowPlayer, ASessionWhoseProgressIsNotKeptEndsSayingSo) {
  std::filesystem::create_directories(data_ / UserDataManager::kFileName);
  std::vector<ScriptStep> script = GiveConsent();
  script.push_back({"the notice", [](PlayerGame& game) { return ShownIn<ui::AlertPopup>(game); },
                    [](PlayerGame& game) {
                      EXPECT_EQ(ViewIn<ui::AlertPopupView>(game).Title->text, "Progress will not be saved");
                      PushClickOn(*ViewIn<ui::AlertPopupView>(game).QuitButton);
                    }});
  script.push_back({"the lobby", [](PlayerGame& game) {
                      return ShownIn<ui::LobbyScreen>(game) && !game.Screens()->PopupSlot();
                    },
                    [](PlayerGame&) { PushEscape(); }});
  for (const ScriptStep& step : QuitFromLobby()) script.push_back(step);
  const std::string err = Play(script, "3600", {}, kExitProgressNotKept);
  EXPECT_NE(err.find("freerun: the progress of this session was not kept: the save in \"" + data_.string() +
                     "\" cannot be read (Is a directory)\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(std::filesystem::is_directory(data_ / UserDataManager::kFileName)) << "what was there stays";
}

// Without --data, a system that gives the game no data folder: the exit names the folder the system could not
// make, as it names a --data one.
TEST_F(WindowPlayer, TheExitOfASessionWithoutTheSystemsFolderNamesIt) {
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  const auto result = app_testing::RunCommand(
      "timeout -k 5 60 env XDG_DATA_HOME=/proc/freerun-no-data-home " +
      tools_test::Quote(tools_test::ToolPath("freerun").string()) + " --content " + tools_test::Quote(kContent) +
      " --quit-after 60");
  EXPECT_EQ(result.exitCode, kExitProgressNotKept) << result.output;
  EXPECT_NE(result.output.find("freerun: the progress of this session was not kept: the system gave no data folder ("),
            std::string::npos)
      << result.output;
  const std::string exitLine = result.output.substr(result.output.rfind("freerun: the progress"));
  EXPECT_NE(exitLine.find("/proc/freerun-no-data-home"), std::string::npos) << result.output;
}

TEST_F(WindowPlayer, TheProgramStartsAsAPlayerDoesAndQuitsAfterTheStepsGiven) {
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  // Within a time limit: a box that nothing answers would hold the program until the test's own timeout.
  const std::string program = tools_test::Quote(tools_test::ToolPath("freerun").string());
  const auto result = app_testing::RunCommand("timeout 60 " + program + " --content " + tools_test::Quote(kContent) +
                                              " --data " + tools_test::Quote(data_.string()) + " --quit-after 120");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("played 120 steps; 0 errors logged"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace freerun
