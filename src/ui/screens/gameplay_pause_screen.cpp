/*
 * Builds the pause screen's widgets, wires its buttons and keeps its pictures in step with the
 * save. MakeGameplayPauseView fills the view's widget pointers, which Init then uses without
 * checking, so the template has to be complete before Init runs. Init subscribes once, PreShow
 * refreshes what a showing displays, and PostShow places the carousel. The music and sound buttons
 * only toggle the options; the icons change when the options raise their events.
 */
#include "ui/screens/gameplay_pause_screen.h"

#include "engine/engine.h"
#include "level/play/level_main_controller.h"
#include "shell/catalogue/location_info.h"
#include "shell/save/options.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/countdown_popup.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/current_story.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/play_layout.h"
#include "ui/screens/trick_carousel.h"
#include "ui/widgets/play_art.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/translation.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// Looked up anew at each use, because the save may be missing or replaced between two presses;
// null stands for no save.
freerun::Options* SavedOptions() {
  return UserDataManager::IsInited() ? &UserDataManager::Instance()->Options() : nullptr;
}

}  // namespace

GameplayPauseScreen::GameplayPauseScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [&manager] {
    LeaveLevel(manager, [](ScreenManager& m) { m.Show<LobbyScreen>(false, false); });
  };
}

void GameplayPauseView::Init(GameplayPauseScreen& screen) {
  screen_ = &screen;
  ScreenManager& manager = screen.screenManager;
  ResumeButton->onClick += [this] { Resume(); };
  BackToSelectionButton->onClick += [&manager] {
    manager.Popup<QuitStoryPopup>();
    PlayClick();
  };
  BankButton->onClick += [&manager] {
    manager.Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
  BuyGadgetsButton->onClick += [&manager] {
    manager.Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(true), true, true);
  };
  MusicButton->onClick += [] {
    if (freerun::Options* options = SavedOptions()) options->ToggleMusic();
  };
  SoundButton->onClick += [] {
    if (freerun::Options* options = SavedOptions()) options->ToggleSound();
  };
  // The model's action as it is at the press.
  BackToLobbyButton->onClick += [&screen] {
    if (screen.BackToLobbyButton.PressedAction) screen.BackToLobbyButton.PressedAction();
  };
  // The options subscribed to and both handlers are kept in members, since OnDestroy needs the
  // same callbacks to unsubscribe. Without a save nothing is subscribed, and the icons are set by
  // PreShow alone.
  if ((options_ = SavedOptions())) {
    musicHandler_ = [this](float level) { ShowMusic(level); };
    soundHandler_ = [this](float level) { ShowSound(level); };
    options_->ToggleMusicEvent += musicHandler_;
    options_->ToggleSoundEvent += soundHandler_;
  }
}

void GameplayPauseView::OnDestroy() {
  // The remembered pointer is only compared until it proves to be the current save's options; an
  // earlier save's options may be gone, so nothing is called on them.
  if (options_ && SavedOptions() == options_) {
    options_->ToggleMusicEvent -= musicHandler_;
    options_->ToggleSoundEvent -= soundHandler_;
  }
}

void GameplayPauseView::PreShow(const CommonPayloadData&) {
  shownInFrame_ = GetEngine().Time().FrameCount();
  // A replay reloads once per showing: its press lets go of the button until the next showing.
  ReplayButton->onClick.Clear();
  ReplayButton->onClick += [this] { Replay(); };
  const freerun::Options* options = SavedOptions();
  // Without a save both levels count as 1, so the enabled icons show.
  ShowMusic(options ? options->MusicLevel : 1);
  ShowSound(options ? options->SoundLevel : 1);
  // A missing story gives an empty title and an empty trick list instead of stopping the showing.
  const StoryInfo* story = CurrentStory();
  Title->text = story ? TranslateById(story->Name) : "";
  GadgetIcon->SetActive(UserDataManager::IsInited() && UserDataManager::Instance()->ShopData().IsEquipped(kForceBlaster));
  FillTrickCarousel(screen_->screenManager, *ScrollSnap, story ? StoryTricks(*story) : std::vector<const Item*>{}, _dummiesCount);
}

void GameplayPauseView::PostShow(const CommonPayloadData&) {
  // PreShow has refilled the carousel, so its layout is recalculated before the snap to the start
  // index.
  ScrollSnap->Recalculate();
  ScrollSnap->Snap(ScrollSnap->StartIndex, true);
}

void GameplayPauseView::Back() {
  // For a screen shown in frame 500, a back key in frame 500 does nothing and one in frame 501
  // resumes.
  if (GetEngine().Time().FrameCount() == shownInFrame_) return;
  ResumeButton->Click();
}

void GameplayPauseView::Resume() {
  ScreenManager& manager = screen_->screenManager;
  // The empty screen takes the pause screen's place before the countdown opens over it. Nothing
  // here releases the level; that is left to the countdown.
  manager.Show<EmptyScreen>(false, false);
  manager.Popup<CountdownPopup>();
  PlayClick();
}

void GameplayPauseView::Replay() {
  // Emptied before anything else, so that a second press during the change of screens finds no
  // handler; PreShow adds it again.
  ReplayButton->onClick.Clear();
  screen_->screenManager.Show<GameplayScreen>(true, false);
  // With no current level the in-level display still shows, and nothing is reloaded.
  if (LevelMainController* level = LevelMainController::current()) level->ReloadButton();
  PlayClick();
}

// The two conditions are opposites, so one icon is on at a time: 0.4 shows the enabled one, 0 the
// disabled one.
void GameplayPauseView::ShowMusic(float level) {
  MusicDisabledIcon->SetActive(level <= 0);
  MusicEnabledIcon->SetActive(level > 0);
}

void GameplayPauseView::ShowSound(float level) {
  SoundDisabledIcon->SetActive(level <= 0);
  SoundEnabledIcon->SetActive(level > 0);
}

engine::Object& MakeGameplayPauseView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, GameplayPauseScreen::kViewPath);
  GameplayPauseView& view = root.AddComponent<GameplayPauseView>();
  // Positions are a fraction of the parent plus an offset, with y growing downwards: {0.5, 1} and
  // {0, -150} in this 900 by 600 panel give the point (450, 450).
  engine::Object& panel = layout::Panel(root, {900, 600});
  layout::Translated(layout::Caption(panel, "Heading", {0.5f, 0}, {600, 56}, 40, {0, 50}), "pause_title");
  view.Title = &layout::Caption(panel, "Title", {0.5f, 0}, {700, 44}, 28, {0, 100});
  view.Title->color = art::kTitle;
  view.ScrollSnap = &MakeTrickCarousel(panel, "Tricks", {0.5f, 0.42f}, {780, 226});

  // One pointer serves three buttons: each LabelledButton call points it at its own label, so
  // Translated has to follow before the next call.
  uikit::Label* label = nullptr;
  view.ResumeButton = &layout::LabelledButton(panel, "ResumeButton", {0.5f, 1}, {260, 84}, true, &label, {0, -150});
  layout::Translated(*label, "ctrl_resume");
  view.ReplayButton = &layout::LabelledButton(panel, "ReplayButton", {0.5f, 1}, {220, 76}, false, &label, {-280, -150});
  layout::Translated(*label, "ctrl_replay");
  view.BackToSelectionButton =
      &layout::LabelledButton(panel, "BackToSelectionButton", {0.5f, 1}, {220, 76}, false, &label, {280, -150});
  layout::Translated(*label, "ctrl_quit_story");

  view.BackToLobbyButton = &layout::IconButton(panel, "BackToLobbyButton", {0, 1}, 76, art::kHome, {70, -56});
  const layout::SwitchPictures music = layout::SwitchButton(panel, "MusicButton", {0.5f, 1}, 76, art::kMusic, {-60, -56});
  view.MusicButton = music.button;
  view.MusicEnabledIcon = music.enabled;
  view.MusicDisabledIcon = music.disabled;
  const layout::SwitchPictures sound = layout::SwitchButton(panel, "SoundButton", {0.5f, 1}, 76, art::kSound, {60, -56});
  view.SoundButton = sound.button;
  view.SoundEnabledIcon = sound.enabled;
  view.SoundDisabledIcon = sound.disabled;
  view.BankButton = &layout::IconButton(panel, "BankButton", {1, 1}, 76, art::kCoin, {-170, -56});
  view.BuyGadgetsButton =
      &layout::IconButton(panel, "BuyGadgetsButton", {1, 1}, 76, "Icons/Tricks/icon_gadget_forceblaster", {-70, -56});
  // The tick is a child of the gadget button and so goes wherever the button goes; PreShow
  // switches it by whether the force blaster is equipped.
  view.GadgetIcon = &layout::Picture(view.BuyGadgetsButton->GetObject(), "Equipped", {1, 0}, {30, 30}, art::kCheck,
                                     {-6, 6})
                         .GetObject();
  return root;
}

}  // namespace freerun::ui
