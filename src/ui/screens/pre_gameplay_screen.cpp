/*
 * Runs the screen before a level: it shows the current story with its tricks and gadget, and
 * carries the player into the level. PreShow refills the widgets from the current story, and
 * PostShow places the carousel and may offer the boost dialog. Play starts Load, a step sequence
 * that goes from the loading screen through the scene load and two fades to the gameplay screen,
 * or back to this screen when the level does not start. The templates at the end build this view
 * and the loading screen's, and fill the pointers that Init binds.
 */
#include "ui/screens/pre_gameplay_screen.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/build/current_track_info.h"
#include "level/play/level_main_controller.h"
#include "shell/ads/ad_system.h"
#include "shell/catalogue/location_info.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/fade.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/sequence_runner.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/current_story.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/play_layout.h"
#include "ui/screens/trick_carousel.h"
#include "ui/widgets/play_art.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/translation.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

// The action holds the manager by reference, so the manager must outlive the screen.
PreGameplayScreen::PreGameplayScreen(ScreenManager& manager) : Screen(manager) {
  BackToSelectStoryButton.PressedAction = [&manager] { manager.Show<SelectStoryScreen>(true, false); };
}

// --- The level-load sequence ------------------------------------------------------------------------------

engine::Sequence PreGameplayView::Load(ScreenManager& manager) {
  manager.Show<LoadingScreen>(false, false);
  const RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  // Empty when no level file belongs to this location, story type and story; the player is then
  // taken off the loading screen and back here.
  const std::optional<std::string> file =
      CurrentTrackInfo::LevelFileName(runtime.CurentLocationType, runtime.StoryType, runtime.CurrentStory);
  if (!file) {
    manager.Show<PreGameplayScreen>(false, false);
    co_return;
  }
  // Stored before the load is asked for, so that the name is already in place when the scene
  // builds.
  CurrentTrackInfo::Current().LocationFile = *file;
  const std::shared_ptr<engine::SceneOperation> load =
      engine::Engine::Current().Scenes().LoadSceneAdditive(kLevelScenePath);
  co_await engine::NextFrame{};
  // The scene is built at the start of the next frame and its level set up before that frame's first step; a
  // slower load is waited for.
  int waited = 0;
  // A loaded scene is not enough: its controller must be there too. The wait also ends when the
  // load fails or after kLevelStartFrames further frames, so a level that never starts cannot hold
  // the player on the loading screen.
  while (!(load->IsDone() && LevelMainController::current()) && !load->Failed() && waited < kLevelStartFrames) {
    co_await engine::NextFrame{};
    ++waited;
  }
  LevelMainController* level = LevelMainController::current();
  if (!level || load->Failed()) {
    engine::Log::Error("The level scene " + std::string(kLevelScenePath) + " did not start for " + *file);
    manager.Show<PreGameplayScreen>(false, false);
    co_return;
  }
  // The pause spans both fades and is lifted only when the second has ended. The screens are
  // exchanged between the fades, while the overlay covers the change.
  level->SetPauseRender(true);
  co_await FadeInSequence(manager.Root().FadeInOUt, manager.Duration, nullptr);
  manager.Show<GameplayScreen>(false, false);
  co_await FadeOutSequence(manager.Root().FadeInOUt, manager.Duration, nullptr);
  // The level may have been left meanwhile.
  if (LevelMainController::current() == level) level->SetPauseRender(false);
  co_await engine::NextFrame{};
}

// --- The view ---------------------------------------------------------------------------------------------

void PreGameplayView::Init(PreGameplayScreen& screen) {
  screen_ = &screen;
  ScreenManager& manager = screen.screenManager;
  PlayButton->onClick += [this] { Play(); };
  BackToSelectStoryButton->onClick += [this] { BackToSelectStory(); };
  SelectTrickButton->onClick += [&manager] { manager.CommingSoon(); };
  BuyCoinsButton->onClick += [&manager] {
    manager.Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
  BuyGadgetsButton->onClick += [&manager] {
    manager.Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(true), true, true);
  };
}

// Everything is read anew at each showing, so a gadget equipped in the store shows its mark on
// return. Without a current story the title is empty and the carousel gets no tricks.
void PreGameplayView::PreShow(const CommonPayloadData&) {
  const StoryInfo* story = CurrentStory();
  Caption->text = "Story " + CurrentStoryLabel();
  Title->text = story ? TranslateById(story->Name) : "";
  GadgetIcon->SetActive(UserDataManager::IsInited() &&
                        UserDataManager::Instance()->ShopData().IsEquippedGadget(kForceBlaster));
  FillTrickCarousel(screen_->screenManager, *ScrollSnap, story ? StoryTricks(*story) : std::vector<const Item*>{});
}

void PreGameplayView::PostShow(const CommonPayloadData&) {
  // Needs the carousel that PreShow has filled, so the snap to the start waits until the screen is
  // shown.
  ScrollSnap->Snap(ScrollSnap->StartIndex, true);
  if (_ShowBoostDialogRequestBeen) return;
  // One request per visit: coming back from the coin page or the store finds the flag still set
  // and asks for nothing. Play and BackToSelectStory clear it, so the screen asks again after a
  // level or a failed load. It is set before the first-story test, so that story uses up its visit
  // without a dialog.
  _ShowBoostDialogRequestBeen = true;
  const StoryInfo* story = CurrentStory();
  if (story && story->Name == kFirstStoryName) return;
  if (AdSystem* ads = AdSystem::current()) ads->TryShowBoostDialog(nullptr);
}

// Takes the same way as a press, so the flag is cleared and the sound played here too.
void PreGameplayView::Back() { BackToSelectStoryButton->Click(); }

void PreGameplayView::Play() {
  _ShowBoostDialogRequestBeen = false;
  // Load gets the manager and not this view, and runs on the SequenceRunner, because its first
  // step replaces this screen with the loading screen.
  SequenceRunner::Run(Load(screen_->screenManager));
  PlayClick();
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->StopBackground();
}

void PreGameplayView::BackToSelectStory() {
  _ShowBoostDialogRequestBeen = false;
  screen_->screenManager.Show<SelectStoryScreen>(true, false);
  PlayClick();
}

// --- The templates ----------------------------------------------------------------------------------------

engine::Object& MakeLoadingScreenView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, LoadingScreen::kViewPath);
  // PopupRoot supplies the root's Image; only its colour is changed here, to a plain backdrop.
  root.GetComponent<uikit::Image>()->color = art::kInk;
  layout::Picture(root, "Spinner", {0.5f, 0.5f}, {96, 96}, art::kSpinner, {0, -30});
  layout::Translated(layout::Caption(root, "Text", {0.5f, 0.5f}, {600, 56}, 30, {0, 60}), "loading_text");
  root.AddComponent<LoadingScreenView>();
  return root;
}

engine::Object& MakePreGameplayView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, PreGameplayScreen::kViewPath);
  root.GetComponent<uikit::Image>()->color = art::kInk;
  PreGameplayView& view = root.AddComponent<PreGameplayView>();
  view.BackToSelectStoryButton = &layout::IconButton(root, "BackToSelectStoryButton", {0, 0}, 84, art::kBack, {70, 62});
  view.BuyCoinsButton = &layout::IconButton(root, "BuyCoinsButton", {1, 0}, 84, art::kCoin, {-70, 62});
  view.Title = &layout::Caption(root, "Title", {0.5f, 0}, {800, 64}, 44, {0, 70});
  view.Title->color = art::kTitle;
  view.Caption = &layout::Caption(root, "Caption", {0.5f, 0}, {800, 40}, 26, {0, 124});
  view.ScrollSnap = &MakeTrickCarousel(root, "Tricks", {0.5f, 0.45f}, {1000, 236});
  // Belongs to the carousel, so it can be taken only after the carousel is made.
  view.ContentParent = &view.ScrollSnap->Content()->GetObject();
  // One variable serves two buttons in turn, so each text must be set up before the next
  // LabelledButton call points it elsewhere.
  uikit::Label* label = nullptr;
  // Shares the carousel's anchor: the carousel reaches 118 below it, and this button, 64 high and
  // centred 150 below, starts exactly there. A taller carousel would run into it.
  view.SelectTrickButton =
      &layout::LabelledButton(root, "SelectTrickButton", {0.5f, 0.45f}, {240, 64}, false, &label, {0, 150});
  layout::Translated(*label, "pregame_tricks");
  view.BuyGadgetsButton = &layout::IconButton(root, "BuyGadgetsButton", {0, 1}, 100, "Icons/Tricks/icon_gadget_forceblaster",
                                              {90, -80});
  // The tick in the corner of the gadget button, not the gadget's own picture; PreShow turns it on
  // and off.
  view.GadgetIcon =
      &layout::Picture(view.BuyGadgetsButton->GetObject(), "Equipped", {1, 0}, {34, 34}, art::kCheck, {-8, 8}).GetObject();
  view.PlayButton = &layout::LabelledButton(root, "PlayButton", {0.5f, 1}, {320, 96}, true, &label, {0, -84});
  label->fontSize = 36;
  layout::Translated(*label, "ctrl_play");
  return root;
}

}  // namespace freerun::ui
