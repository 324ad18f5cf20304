/*
 * Holds the single application object and leads the player from the intro to the lobby. Start
 * builds the screen manager, shows the intro with an action that leads through GDPRWindow to
 * AfterIntro, and subscribes to the back button. AfterIntro saves the consent, opens the lobby and
 * starts a per-frame watch for news about the save. The told flags are shared by AfterIntro's
 * direct call and that watch, so neither kind of news is repeated. The item questions read the
 * shop data and answer false while the user data is not initialised.
 */
#include "ui/startup/game.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "shell/startup/back_button_manager.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/video_screen.h"
#include "ui/widgets/translation.h"

namespace freerun::ui {

namespace {

// The slot is a local static, so it exists from the first call on. Clear only empties it: a later
// Instance call makes a new Game with fresh flags.
std::unique_ptr<Game>& Slot() {
  static std::unique_ptr<Game> game;
  return game;
}

const ShopData* Shop() { return UserDataManager::IsInited() ? &UserDataManager::Instance()->ShopData() : nullptr; }

// The player's text for why the progress is not kept.
const char* NotKeptText(UserDataManager::NotKept kind) {
  switch (kind) {
    case UserDataManager::NotKept::NoFolder:
      return "save_not_kept_folder";
    case UserDataManager::NotKept::CannotRead:
      return "save_not_kept_read";
    case UserDataManager::NotKept::CannotWrite:
    case UserDataManager::NotKept::No:
      break;
  }
  return "save_not_kept_write";
}

}  // namespace

Game& Game::Instance() {
  if (!Slot()) Slot().reset(new Game());
  return *Slot();
}

void Game::Clear() { Slot().reset(); }

Game::~Game() {
  // The subscription captures `this`, so it must not outlive the object. The watcher may already
  // be gone, in which case there is nothing to detach from.
  if (BackButtonManager* watcher = backWatcher_.Get()) watcher->OnBackButton -= backSubscription_;
  // The watch also uses `this` but runs on the interface root's object, so it would not end with
  // the Game by itself.
  saveWatch_.Stop();
}

engine::Sequence Game::Start() {
  UiRoot* root = UiRoot::Instance();
  if (!root) {
    engine::Log::Error("Game: the interface scene has no interface root; one is made");
    root = &BuildInterfaceRoot(engine::Engine::Current(), {1280, 720});
  }
  // Must precede the Show below and the back subscription, which both work through this manager.
  _screenManager = BuildScreenManager(*root, interface_);
  _screenManager->Show<VideoScreen, VideoScreenPayloadData>(
      {VideoType::Intro, [this] { GDPRWindow([this] { AfterIntro(); }); }}, true, false);
  BackButtonManager& watcher = BackButtonManager::Instance();
  backWatcher_ = &watcher;
  backSubscription_ = [this] { OnBackButton(); };
  watcher.OnBackButton += backSubscription_;
  co_await engine::NextFrame{};
}

void Game::OnBackButton() {
  if (_screenManager) _screenManager->Back();
}

void Game::GDPRWindow(const Action& onPlay) {
  if (onPlay) onPlay();
}

void Game::AfterIntro() {
  if (UserDataManager::IsInited()) {
    Options& options = UserDataManager::Instance()->Options();
    options.GDPR = true;
    options.SaveData();
  }
  _screenManager->Show<LobbyScreen>(true, false);
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayBackground(MusicType::menu);
  TellAboutTheSave();
  // The watch starts after the direct call and waits a frame before its first check, so the alert
  // just opened is already in the popup slot.
  if (UiRoot* root = UiRoot::Instance()) saveWatch_ = engine::StartSequence(root->GetObject(), WatchTheSave());
}

void Game::TellAboutTheSave() {
  if (!UserDataManager::IsInited()) return;
  const UserDataManager& save = *UserDataManager::Instance();
  const char* title = nullptr;
  const char* text = nullptr;
  // One call tells one piece of news. When both are pending, the unkept progress goes first and
  // the save set aside waits for the watch to find the screen free again.
  if (!toldNotKept_ && save.ProgressNotKept() != UserDataManager::NotKept::No) {
    toldNotKept_ = true;
    engine::Log::Warning("Game: the player is told that progress is not kept: " + save.NotKeptReason());
    title = "save_not_kept_title";
    text = NotKeptText(save.ProgressNotKept());
  } else if (!toldSetAside_ && !save.SetAsideThisStart().empty()) {
    toldSetAside_ = true;
    engine::Log::Warning("Game: the player is told that the saved progress was set aside as " +
                         save.SetAsideThisStart().front().string());
    // An older save set aside takes nothing from the progress the start carried over (the save's own, or
    // another older save's); without any, the player starts afresh.
    title = save.SetAsideTheSave() ? "save_set_aside_title" : "save_older_set_aside_title";
    // Three outcomes: the save itself was set aside; an older one was, with progress carried over;
    // or an older one was, with none carried over.
    text = save.SetAsideTheSave()       ? "save_set_aside"
           : save.CarriedProgressOver() ? "save_older_set_aside"
                                        : "save_older_set_aside_afresh";
  } else {
    return;
  }
  ui::ScreenManager& screens = *_screenManager;
  screens.Popup<AlertPopup, AlertPayloadData>(
      {Translate(title), Translate(text), Translate("ctrl_ok"), "", [&screens](bool) { screens.ClosePopup(); }});
}

engine::Sequence Game::WatchTheSave() {
  // Has no end of its own; the handle's Stop in the destructor ends it.
  for (;;) {
    co_await engine::NextFrame{};
    // Popup, root and fade are looked up anew each frame, since they can change between waits.
    // Once both flags are set, the call below returns without showing anything.
    const engine::Object* popup = _screenManager->PopupSlot();
    const UiRoot* root = UiRoot::Instance();
    const bool fading = root && root->FadeInOUt && root->FadeInOUt->GetObject().ActiveSelf();
    if (!LevelMainController::current() && !(popup && popup->ActiveSelf()) && !fading) TellAboutTheSave();
  }
}

bool Game::IsTrickBought(std::string_view trickId) const { return IsItemBought(trickId); }

bool Game::IsItemBought(std::string_view itemId) const {
  const ShopData* shop = Shop();
  return shop && shop->IsBought(itemId);
}

bool Game::IsItemEquipped(std::string_view itemId) const {
  const ShopData* shop = Shop();
  return shop && shop->IsEquipped(itemId);
}

bool Game::IsHunterMode() const { return UserDataManager::RuntimeInfo().IsHunterMode; }

}  // namespace freerun::ui
