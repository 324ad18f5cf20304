// The dialogs over a running level: the alert's buttons and answers, the yes/no and coming-soon popups, the
// hunter-locked notice, the resume countdown and the quit-story sequence.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../level/play_test_support.h"
#include "engine/devices/browser.h"
#include "engine/headless/headless_audio.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/interface_ad_presentation.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/popups/consent_popup.h"
#include "ui/popups/countdown_popup.h"
#include "shell/save/user_data_manager.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/ui_blocker.h"
#include "ui_test_support.h"

namespace freerun::ui {
namespace {

using ui_testing::kFrame;

// The dialogs are tested over a real level: LevelTest supplies the engine, the clock and the log,
// and this fixture builds the interface and headless sound on top. Time moves only through Frame,
// so each test decides how many frames pass between a tap and its check.
class DialogTest : public play_testing::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The sounds manager plays into audio_, which records effects and music instead of making them
    // heard; Clicks and the music checks read that record.
    sounds_ = SoundsManager::Init(audio_);
    // The screens' wallets read the save: one kept in memory (its warning that it is is not this test's).
    UserDataManager::Init(UserDataSettings{});
    // Clearing comes after the save is set up, so its warning is dropped and the tests that count
    // errors start from an empty log.
    log_.Clear();
    manager_ = BuildInterface(*engine_, {1280, 720});
    // The handler reads manager_ when the key arrives, not now, so it still reaches the right
    // manager after QuitStoryTest puts its own in place.
    UiRoot::Instance()->Events().onBack = [this] { manager_->Back(); };
  }
  void TearDown() override {
    // The manager goes first, while the engine it was built on is still there; the base class
    // takes down the level's side afterwards.
    manager_.reset();
    LevelTest::TearDown();
    UserDataManager::Clear();
    SoundsManager::Clear();
    UserDataManager::Clear();
  }

  // Input is handled after the engine has run, at the time the clock has just reached. What a tap
  // starts therefore gets its first engine frame on the next call, and timings are counted from
  // the tap's frame.
  void Frame(std::vector<engine::InputEvent> events = {}) {
    clock_->Advance(kFrame);
    engine_->RunFrame();
    if (!events.empty()) UiRoot::Instance()->ProcessInput(events);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A tap at the middle of a widget, as a player makes it.
  void Tap(const engine::Component& widget) {
    engine::Vec2 corners[4];
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle. The canvas position
    // is passed on unchanged as the pointer position.
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    // Press and release arrive in one batch, with no engine frame between them.
    Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y),
           engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y)});
  }
  void Tap(float x, float y) {
    Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y),
           engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y)});
  }
  void BackKey() { Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Escape)}); }
  // The count covers the whole test so far, not the time since the last call; each test has its
  // own audio_ and so starts at 0.
  int Clicks() const {
    int count = 0;
    for (const engine::PlayedEffect& e : audio_.PlayedEffects()) count += e.name == "ui_click";
    return count;
  }
  template <class T>
  bool Shown() const {
    // This reads the view's own active flag, whatever its parents' state. T must be registered
    // with the current manager, because the view object is used without a null check.
    return manager_->ViewObject<T>()->ActiveSelf();
  }
  AlertPopupView& Alert() const { return *static_cast<AlertPopupView*>(manager_->View<AlertPopup, AlertPayloadData>()); }

  // The sounds manager works on this very object, so it has to be cleared before the fixture's
  // members are destroyed; TearDown does that.
  engine::HeadlessAudio audio_;
  SoundsManager* sounds_ = nullptr;
  std::unique_ptr<ScreenManager> manager_;
};

TEST_F(DialogTest, AlertShowsAButtonExactlyWhenItsTextIsNotEmptyALoneOneInTheMiddle) {
  struct Case {
    std::optional<std::string> ok, cancel;
    bool okShown, cancelShown;
    float okX, cancelX;  // from the panel's middle
  };
  // All cases share one alert view, so their order matters: the last repeats the first to show
  // that both buttons return to 150 and -150 after lone ones stood at 0.
  const Case cases[] = {
      {"Yes", "No", true, true, 150, -150},
      {"OK", "", true, false, 0, 0},
      {"", "", false, false, 0, 0},
      {std::nullopt, "", true, false, 0, 0},  // a missing text is not the empty text
      {"", std::nullopt, false, true, 0, 0},
      {"Yes", "No", true, true, 150, -150},
  };
  // The offset is taken from 640, half of the 1280 wide canvas: a button centred at 790 gives 150.
  const auto middleX = [](const engine::Component& widget) {
    engine::Vec2 corners[4];
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    return (corners[0].x + corners[2].x) / 2 - 640;
  };
  for (const Case& c : cases) {
    manager_->Popup<AlertPopup, AlertPayloadData>({"Title", "Message", c.ok, c.cancel, nullptr});
    EXPECT_EQ(Alert().QuitButton->GetObject().ActiveSelf(), c.okShown) << c.ok.value_or("(none)");
    EXPECT_EQ(Alert().CancelButton->GetObject().ActiveSelf(), c.cancelShown) << c.cancel.value_or("(none)");
    // A hidden button's position is left unchecked, since only a shown one has a place the player
    // can see.
    if (c.okShown) {
      EXPECT_FLOAT_EQ(middleX(*Alert().QuitButton), c.okX) << c.ok.value_or("(none)");
    }
    if (c.cancelShown) {
      EXPECT_FLOAT_EQ(middleX(*Alert().CancelButton), c.cancelX) << c.cancel.value_or("(none)");
    }
    EXPECT_EQ(Alert().ButtonOKText->text, c.ok.value_or(""));
    manager_->ClosePopup();
  }
  // The view outlives its closing, so the texts of the last alert can still be read here.
  EXPECT_EQ(Alert().Title->text, "Title");
  EXPECT_EQ(Alert().Message->text, "Message");
}

TEST_F(DialogTest, AlertAnswersThroughItsCallbackAndLeavesClosingToTheOpener) {
  std::vector<bool> answers;
  manager_->Popup<AlertPopup, AlertPayloadData>({"T", "M", "OK", "Cancel", [&](bool ok) { answers.push_back(ok); }});
  Tap(*Alert().QuitButton);
  // This second tap can only land because the first answer left the alert open.
  Tap(*Alert().CancelButton);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Shown<AlertPopup>());
  // Without a callback OK does nothing.
  manager_->Popup<AlertPopup, AlertPayloadData>({"T", "M", "OK", "", nullptr});
  Tap(*Alert().QuitButton);
  EXPECT_TRUE(Shown<AlertPopup>());
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(DialogTest, TheBackKeyClosesAnAlertAndAnswersItAsCancel) {
  std::vector<bool> answers;
  manager_->Popup<AlertPopup, AlertPayloadData>({"T", "M", "OK", "", [&](bool ok) { answers.push_back(ok); }});
  // Unlike the two buttons, the back key closes the alert itself. It answers false even here,
  // where the empty cancel text hides the Cancel button.
  BackKey();
  EXPECT_FALSE(Shown<AlertPopup>());
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(DialogTest, YesClosesNoAndTheBackgroundClearYesThenClose) {
  // The same model serves each opening, so the pointer stays usable after the popup closes, and an
  // action left in YesButton can be seen from outside.
  YesNoPopup* popup = manager_->Popup<YesNoPopup>();
  ASSERT_NE(popup, nullptr);
  auto& view = *static_cast<YesNoPopupView*>(manager_->View<YesNoPopup, CommonPayloadData>());
  Tap(*view.YesButton);
  EXPECT_FALSE(Shown<YesNoPopup>());
  // Yes leaves its action in place, while No and the background empty it; the later checks on
  // PressedAction depend on that difference.
  EXPECT_TRUE(static_cast<bool>(popup->YesButton.PressedAction));
  manager_->Popup<YesNoPopup>();
  Tap(*view.NoButton);
  EXPECT_FALSE(Shown<YesNoPopup>());
  EXPECT_FALSE(static_cast<bool>(popup->YesButton.PressedAction));

  manager_->CommingSoon();
  ComingSoonPopup* soon = manager_->Model<ComingSoonPopup>();
  EXPECT_TRUE(Shown<ComingSoonPopup>());
  Tap(20, 20);  // beside the panel
  EXPECT_FALSE(Shown<ComingSoonPopup>());
  EXPECT_FALSE(static_cast<bool>(soon->YesButton.PressedAction));
  manager_->CommingSoon();  // sets Yes again
  auto& soonView = *static_cast<ComingSoonPopupView*>(manager_->View<ComingSoonPopup, CommonPayloadData>());
  Tap(*soonView.YesButton);
  EXPECT_FALSE(Shown<ComingSoonPopup>());
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
}

TEST_F(DialogTest, TheBackKeyClosesTheHunterLockedNotice) {
  manager_->Popup<HunterUnlockPopup>();
  EXPECT_TRUE(Shown<HunterUnlockPopup>());
  BackKey();
  EXPECT_FALSE(Shown<HunterUnlockPopup>());
  manager_->Popup<HunterUnlockPopup>();
  Tap(*static_cast<HunterUnlockPopupView*>(manager_->View<HunterUnlockPopup, CommonPayloadData>())->CancelButton);
  EXPECT_FALSE(Shown<HunterUnlockPopup>());
}

TEST_F(DialogTest, CountdownShowsThreeTwoOneASecondApartThenResumesTheLevel) {
  LevelMainController& level = StartLevel("DOWNTOWN_STORY_01.xml");
  // The level is held before the countdown opens, so that the release at its end can be told from
  // a level that was never paused.
  level.SetPauseRender(true);
  manager_->Show<EmptyScreen>(false, false);
  manager_->Popup<CountdownPopup>();
  const auto& view = *static_cast<CountdownPopupView*>(manager_->View<CountdownPopup, CommonPayloadData>());
  const uikit::Label& digits = *view.countdownController->Text;
  // The first digit is there as soon as the popup opens, hence the entry at time 0; the loop then
  // adds an entry only when the text changes.
  std::vector<std::pair<double, std::string>> seen{{0, digits.text}};
  const double start = clock_->Now();
  // The 5 second limit ends the loop if the countdown never closes.
  while (Shown<CountdownPopup>() && clock_->Now() - start < 5) {
    Frame();
    if (digits.text != seen.back().second) seen.emplace_back(clock_->Now() - start, digits.text);
    // The popup is checked again after the frame because the frame that closes it also lets the
    // level go on.
    if (Shown<CountdownPopup>()) {
      EXPECT_TRUE(level.pauseRender());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::pair<double, std::string>>{{0, "3"}, {1, "2"}, {2, "1"}}));
  // Exact comparison works because a frame is 1/32 s, which a double holds without rounding: 96
  // frames make exactly 3.
  EXPECT_DOUBLE_EQ(clock_->Now() - start, 3);
  EXPECT_TRUE(Shown<GameplayScreen>());
  EXPECT_FALSE(Shown<EmptyScreen>());
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(manager_->TopOfStack(), std::type_index(typeid(GameplayScreen)));
  EXPECT_FALSE(level.pauseRender());
  // The cleared flag alone would not prove that the level runs, so its step count must also grow.
  const std::uint32_t steps = level.FrameCount();
  Frames(4);
  EXPECT_GT(level.FrameCount(), steps);
}

// Story selection records what had happened by the time it was shown.
struct SelectStoryProbe {
  // The defaults for the level and the popup are the opposite of what the quit test expects, so a
  // view that was never shown fails the test.
  bool levelCleared = false;
  std::string music;
  bool popupOpen = true;
};
// The manager creates the probing view through a factory, so the view reports through this global;
// SetUp resets it for each test.
SelectStoryProbe g_probe;

// Takes the place of the story selection view and notes the state in PreShow, the moment the quit
// sequence reaches it. Checks made after the sequence could not tell in which order its steps
// came.
class ProbingStoryView : public ScreenViewWithCommonPayload<SelectStoryScreen> {
 public:
  void Init(SelectStoryScreen& screen) override { manager_ = &screen.screenManager; }
  void PreShow(const CommonPayloadData&) override {
    // Having no current level counts as not cleared.
    const LevelMainController* level = LevelMainController::current();
    g_probe.levelCleared = level && level->IsCleared();
    // The name is read only while music plays, so silence is recorded as an empty string. The cast
    // relies on the fixture's headless audio.
    g_probe.music = SoundsManager::Instance()->Audio().IsMusicPlaying()
                        ? static_cast<engine::HeadlessAudio&>(SoundsManager::Instance()->Audio()).MusicName()
                        : "";
    g_probe.popupOpen = manager_->PopupSlot() != nullptr;
  }

 private:
  ScreenManager* manager_ = nullptr;
};

class QuitStoryTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The standard manager is released before the new one is built; a plain assignment would have
    // both on the same UiRoot for a moment.
    manager_.reset();
    // The game's pairs, with story selection watching the order of the quit sequence.
    manager_ = std::make_unique<ScreenManager>(*UiRoot::Instance(), [](ScreenManager& m) {
      // Only the views that the quit tests open are registered, so Shown must not be asked here
      // about other screens.
      m.Register<SelectStoryScreen, CommonPayloadData>(ViewParent::Screens, [](engine::Object& parent) -> engine::Object& {
        engine::Object& view = MakeWidget(parent, "probe");
        view.AddComponent<ProbingStoryView>();
        return view;
      });
      m.Register<EmptyScreen, CommonPayloadData>(ViewParent::Screens, MakeEmptyScreenView);
      m.Register<QuitStoryPopup, CommonPayloadData>(ViewParent::Popups, MakeQuitStoryPopupView);
    });
    g_probe = {};
  }
};

TEST_F(QuitStoryTest, QuitCoversTheScreenThenClearsTheLevelShowsStoriesAndStartsTheMenuMusic) {
  LevelMainController& level = StartLevel("DOWNTOWN_STORY_01.xml");
  level.SetPauseRender(true);
  manager_->Show<EmptyScreen>(false, false);
  manager_->Popup<QuitStoryPopup>();
  auto& view = *static_cast<QuitStoryPopupView*>(manager_->View<QuitStoryPopup, CommonPayloadData>());
  // Tap advances the clock by one frame before it delivers the input, so the tap happens one frame
  // later than now.
  const double start = clock_->Now() + kFrame;  // the tap's frame
  Tap(*view.QuitButton);
  // Right after the tap only the cover has begun: the click sound, like the clearing of the level,
  // waits until the screen is hidden.
  EXPECT_EQ(Clicks(), 0);
  EXPECT_FALSE(level.IsCleared());
  EXPECT_TRUE(UiRoot::Instance()->FadeInOUt->GetObject().ActiveSelf());
  while (!level.IsCleared() && clock_->Now() - start < 2) Frame();
  // Covered after 0.4 s: all of it happens in that frame, in order.
  EXPECT_GE(clock_->Now() - start, 0.4);
  // With frames of 1/32 s, 0.4 s falls between frames 12 (0.375) and 13 (0.40625), so the level is
  // cleared in the 13th.
  EXPECT_LT(clock_->Now() - start, 0.4 + kFrame);
  EXPECT_TRUE(g_probe.levelCleared);
  EXPECT_FALSE(g_probe.popupOpen);
  // No music was playing when the stories were shown, yet "menu" plays below: the music starts
  // last.
  EXPECT_EQ(g_probe.music, "");
  EXPECT_FALSE(level.pauseRender());
  EXPECT_TRUE(Shown<SelectStoryScreen>());
  EXPECT_FALSE(Shown<QuitStoryPopup>());
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(audio_.MusicName(), "menu");
  EXPECT_TRUE(audio_.MusicLooping());
  // 14 frames are about 0.44 s, by which time the cover is gone again.
  Frames(14);
  EXPECT_FALSE(UiRoot::Instance()->FadeInOUt->GetObject().ActiveSelf());
}

TEST_F(QuitStoryTest, CancelClosesWithAClickAndLeavesTheLevelHeld) {
  LevelMainController& level = StartLevel("DOWNTOWN_STORY_01.xml");
  level.SetPauseRender(true);
  manager_->Popup<QuitStoryPopup>();
  Tap(*static_cast<QuitStoryPopupView*>(manager_->View<QuitStoryPopup, CommonPayloadData>())->CancelButton);
  EXPECT_FALSE(Shown<QuitStoryPopup>());
  EXPECT_EQ(Clicks(), 1);
  // 20 frames are 0.625 s, longer than the 0.4 s the cover needs, so a quit started by mistake
  // would have cleared the level by now.
  Frames(20);
  EXPECT_TRUE(level.pauseRender());
  EXPECT_FALSE(level.IsCleared());
}

}  // namespace
}  // namespace freerun::ui

namespace freerun::ui {
namespace {

TEST_F(DialogTest, TheAdCodeReachesTheBlockerTheAlertAndTheSoundThroughTheInterface) {
  InterfaceAdPresentation presentation(*manager_);
  presentation.ShowBlocker();
  EXPECT_TRUE(UIBlocker::current()->IsBlocking());
  presentation.RemoveBlocker();
  EXPECT_FALSE(UIBlocker::current()->IsBlocking());
  presentation.PauseAllSound();
  EXPECT_TRUE(audio_.IsPaused());
  presentation.ResumeAllSound();
  EXPECT_FALSE(audio_.IsPaused());

  std::vector<bool> answers;
  // The alert does not close on an answer, so the callback closes it, from within the button's own
  // press.
  presentation.ShowAlertPopup({"Free coins", "Watch a video?", "Watch", "No"}, [&](bool ok) {
    answers.push_back(ok);
    presentation.ClosePopup();
  });
  EXPECT_EQ(Alert().Title->text, "Free coins");
  Tap(*Alert().QuitButton);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(Shown<AlertPopup>());

  presentation.ShowBoostPopup(BoostDialogType::BOOST, [&](bool ok) {
    answers.push_back(ok);
    presentation.ClosePopup();
  });
  EXPECT_TRUE(Shown<BoostPopup>());
  // The answers collect in one vector, so the boost popup's refusal comes second, after the
  // alert's true.
  Tap(*static_cast<BoostPopupView*>(manager_->View<BoostPopup, BoostPayloadData>())->CancelButton);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Shown<BoostPopup>());
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace freerun::ui

namespace freerun::ui {
namespace {

// Keeps each address it is asked to open and reports success, so no real browser is started.
class RecordingBrowser final : public engine::Browser {
 public:
  std::vector<std::string> opened;

 protected:
  bool OpenWebAddress(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// The consent popup needs neither a level nor a screen manager: it is made directly under the
// root's popup parent.
class ConsentPopupTest : public ui_testing::UiTest {};

TEST_F(ConsentPopupTest, ShowsOnInitConfirmsOnOkAndOpensThePrivacyPage) {
  RecordingBrowser browser;
  GDPRPopupView& popup = MakeConsentPopup(*root_->PopupParent, &browser, "https://example.org/privacy");
  EXPECT_FALSE(popup.GetObject().ActiveSelf());
  int confirmed = 0;
  popup.Init([&] { ++confirmed; });
  EXPECT_TRUE(popup.GetObject().ActiveSelf());
  const auto centre = [&](const char* path) {
    engine::Vec2 corners[4];
    popup.GetObject().Find(path)->GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    return engine::Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  // Both points are taken once and used again after the second Init, which leaves the panel where
  // it was.
  const engine::Vec2 ok = centre("Panel/OkButton");
  const engine::Vec2 terms = centre("Panel/TermsOfUseButton");
  Tap(terms.x, terms.y);
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://example.org/privacy"});
  Tap(ok.x, ok.y);
  EXPECT_EQ(confirmed, 1);
  // It stays up: the confirmation takes over. A failing confirmation is logged, not thrown.
  EXPECT_TRUE(popup.GetObject().ActiveSelf());
  // A second Init replaces the confirmation on the same popup. The exception must end up in the
  // log as one error and not escape through Tap.
  popup.Init([] { throw std::runtime_error("confirm failed"); });
  Tap(ok.x, ok.y);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "confirm failed"), 1);
  // The popup was given a pointer to the local browser, so it is destroyed before the browser goes
  // out of scope.
  popup.GetObject().DestroyImmediate();
}

}  // namespace
}  // namespace freerun::ui
