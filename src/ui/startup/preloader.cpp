/*
 * Takes the game from a bare start scene to the interface scene behind a progress bar.
 * BuildStartScene makes the preloader and its widgets and hands them to Begin, which loads at once
 * if consent is already saved and otherwise waits for the popup to call GDPRConfirm. LoadProcess
 * then works in steps spread over frames and ends by starting the Game's own sequence. A step that
 * cannot be done calls Fail, which reports and quits; Fail does not stop its caller, so each
 * caller must return after it.
 */
#include "ui/startup/preloader.h"

#include <cctype>

#include "character/animation/animation_info.h"
#include "character/animation/animation_library.h"
#include "engine/devices/alert.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/startup/platform_services.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/consent_popup.h"
#include "ui/popups/dialog_layout.h"
#include "ui/startup/game.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void Preloader::Awake() {
  // Every text of the interface comes from the language files: without them nothing could be asked or said.
  const LocalizationManager& localization = *LocalizationManager::Init();
  if (!localization.Fault().empty()) {
    // The return leaves the user data uninitialised, and `failed_` keeps Begin from asking or
    // loading.
    Fail("the game's texts cannot be read (" + localization.Fault() + ")");
    return;
  }
  UserDataManager::Init(context_.save);
}

void Preloader::Begin(ProgressBar* progressBar, GDPRPopupView* gdprPopup, engine::Object* preloaderUI) {
  _progressBar = progressBar;
  _gdprPopup = gdprPopup;
  _preloaderUIGO = preloaderUI;
  if (failed_) return;
  // Uninitialised user data counts as no consent, so the player is asked.
  if (UserDataManager::IsInited() && UserDataManager::Instance()->Options().GDPR) {
    StartLoading();
    return;
  }
  // The loading picture makes way for the question; GDPRConfirm brings it back.
  if (engine::Object* ui = _preloaderUIGO.Get()) ui->SetActive(false);
  if (GDPRPopupView* popup = _gdprPopup.Get()) {
    popup->Init([this] { GDPRConfirm(); });
  } else {
    // Only the player gives consent: with no popup to ask, none is stored and nothing loads.
    Fail("there is no consent popup to ask for the player's consent");
  }
}

void Preloader::GDPRConfirm() {
  // A second confirmation would start a second LoadProcess beside the first.
  if (loading_) return;
  if (UserDataManager::IsInited()) {
    Options& options = UserDataManager::Instance()->Options();
    options.GDPR = true;
    options.SaveData();
  }
  StartLoading();
  if (GDPRPopupView* popup = _gdprPopup.Get()) popup->GetObject().SetActive(false);
  if (engine::Object* ui = _preloaderUIGO.Get()) ui->SetActive(true);
}

void Preloader::StartLoading() {
  loading_ = true;
  engine::StartSequence(*this, LoadProcess());
}

void Preloader::SetBar(float value) {
  // Kept apart from the bar, so the progress stays known when the bar is gone.
  progress_ = value;
  if (ProgressBar* bar = _progressBar.Get()) bar->SetValue(value);
}

void Preloader::Fail(const std::string& what) {
  failed_ = true;
  engine::Log::Error("Start-up stopped: " + what);
  if (context_.onFailed) context_.onFailed(what);
  // With no alert device the game quits at once; otherwise it quits when the alert is answered, so
  // the player can read the reason.
  if (!context_.alert) {
    Utils::QuitGame();
    return;
  }
  context_.alert->Show(StartFailureAlert(what), [](engine::AlertAnswer) { Utils::QuitGame(); });
}

engine::Sequence Preloader::LoadProcess() {
  // Each wait of this kind lets a frame finish with the bar's latest value before the next
  // blocking step.
  co_await engine::EndOfFrame{};
  GetEngine().SetTargetFrameRate(StartupContext::kFrameRate);
  SetBar(0.1f);
  co_await engine::EndOfFrame{};

  // The location catalogue is not tried when the store fails, so one message covers both.
  if (!StoreManager::Init() || !LocationManager::Init()) {
    Fail("the store or the location catalogue cannot be read");
    co_return;
  }
  if (context_.initRemoteServices) context_.initRemoteServices();
  SetBar(0.15f);
  co_await engine::EndOfFrame{};

  AnimationLibrary* library = context_.animations;
  if (!library || !library->Loader().Init()) {
    Fail("the moves file cannot be read");
    co_return;
  }
  SetBar(0.2f);
  co_await engine::EndOfFrame{};

  const std::vector<AnimationInfo*> allAnimations = library->Moves().ToList();
  // Whole shares only. For example, 100 moves in shares of 10 give 10 yields and a delta of 0.06:
  // the bar goes from 0.2 at the first move to 0.74 at move index 90, and the 0.8 after the loop
  // completes it.
  const int yields = static_cast<int>(allAnimations.size()) / partOfLoad;
  // With fewer moves than one share the bar waits at 0.2.
  const float delta = yields > 0 ? 0.6f / static_cast<float>(yields) : 0.0f;
  for (std::size_t i = 0; i < allAnimations.size(); ++i) {
    library->LoadFrames(*allAnimations[i]);
    // Waiting once per share, not per move, keeps the load from costing a frame for every move.
    if (i % partOfLoad == 0) {
      SetBar(0.2f + delta * static_cast<float>(i / partOfLoad));
      co_await engine::EndOfFrame{};
    }
  }
  // The platform's full memory collection has no counterpart here.
  SetBar(0.8f);
  co_await engine::EndOfFrame{};

  if (context_.ensureSoundService) context_.ensureSoundService();
  const std::shared_ptr<engine::SceneOperation> load = GetEngine().Scenes().LoadScene(context_.interfaceScene);
  while (!load->IsDone()) {
    // The scene's progress fills the last fifth: halfway through, the bar stands at 0.9.
    SetBar(0.8f + 0.2f * load->Progress());
    co_await engine::NextFrame{};
  }
  // A failed load also leaves the loop above, so being done does not yet mean success.
  if (load->Failed()) {
    Fail("the interface scene \"" + context_.interfaceScene + "\" cannot be loaded");
    co_return;
  }
  Game& game = Game::Instance();
  game.SetInterfaceContext(context_.interface);
  // The sequence runs on the preloader's object, which was created as persistent and so outlasts
  // the change of scene.
  engine::StartSequence(GetObject(), game.Start());
}

engine::AlertRequest StartFailureAlert(const std::string& what) {
  // `what` is also the middle of the start-up's line ("freerun: the game could not start: ..."), so it is
  // written in lower case; the alert says it as a sentence of its own.
  std::string sentence = what;
  // The cast to unsigned char is needed because `toupper` is undefined for negative values, which
  // a plain char can hold. "the moves file cannot be read" becomes "The moves file cannot be
  // read", followed by the closing sentence.
  if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  return {"freerun", sentence + ". The game cannot start and will close.", "OK", {}};
}

// --- The start scene --------------------------------------------------------------------------------------

Preloader& BuildStartScene(engine::Engine& engine, engine::ViewportSize viewport, StartupContext context) {
  // Both values are taken out before `context` is moved into the preloader; the popup below still
  // needs them.
  engine::Browser* browser = context.interface.browser;
  const std::string privacyPolicy = context.interface.addresses.privacyPolicyPage;
  Preloader& preloader = engine.CreatePersistentObject("Preloader").AddComponent<Preloader>(std::move(context));
  UiRoot& root = UiRoot::Create(engine, viewport);
  engine::Object& screen = MakeWidget(*root.ScreensParent, "PreloaderUI");
  screen.AddComponent<uikit::Image>().color = {0.02f, 0.015f, 0.04f, 1};
  uikit::Label& name = layout::Caption(screen, "Title", {0.5f, 0.5f}, {900, 160}, 110, {0, -60});
  name.text = "FREERUN";
  name.color = art::kTitle;
  // The bar: a dark track, and over it the warm fill that the bar's mask uncovers from the left.
  engine::Object& track = layout::Widget(screen, "Track", {0.5f, 1}, {640, 28}, {0, -110});
  track.AddComponent<uikit::Image>().color = {0.12f, 0.09f, 0.2f, 1};
  engine::Object& mask = layout::Widget(track, "ProgressBar", {0.5f, 0.5f}, {640, 28});
  mask.AddComponent<uikit::RectMask>();
  ProgressBar& bar = mask.AddComponent<ProgressBar>();
  bar.SetValue(0);
  MakeWidget(mask, "Fill").AddComponent<uikit::Image>().color = art::kWarm;

  GDPRPopupView& popup = MakeConsentPopup(*root.PopupParent, browser, privacyPolicy);
  // Comes last because it may start loading or initialise the popup right away, so the bar, popup
  // and screen must exist.
  preloader.Begin(&bar, &popup, &screen);
  return preloader;
}

}  // namespace freerun::ui
