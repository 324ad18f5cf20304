#pragma once
// The start scene's preloader: it brings up the localization and the save document, waits for the player's
// consent when none is stored (the consent popup; confirming stores it), then runs the load sequence one step
// per frame with the progress bar: the frame rate, the two catalogues and the remote services (bar 0.15), the
// moves file (0.2), the frames of every move (to 0.8, a frame after every 20th), the sound service, and the
// interface scene in place of the start scene (to 1); once that has loaded it starts the application
// object's start sequence on its own object, which survives the scene loads.
//
// Language files, a catalogue or a moves file that cannot be read end the start-up: an alert (its text built
// in, as the language files may be what is missing) tells the player and the game quits, rather than waiting
// on a bar that will never fill or asking in a box without text.

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/devices/alert.h"
#include "engine/devices/renderer.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "shell/save/user_data_manager.h"
#include "ui/interface.h"

namespace freerun {
class AnimationLibrary;
}

namespace freerun::engine {
class Engine;
class Object;
}  // namespace freerun::engine

namespace freerun::ui {

class GDPRPopupView;
class ProgressBar;

// What the start-up uses around it. Each pointer must outlive the run.
struct StartupContext {
  static constexpr const char* kInterfaceScene = "Scenes/UI";
  static constexpr int kFrameRate = 60;

  // The save's folder and its hooks into sound, language and crash reporting.
  UserDataSettings save;
  // Where the moves and their frames are read into; required.
  AnimationLibrary* animations = nullptr;
  // Attribution, analytics, the ad mediation and the first interstitial's load; may be empty.
  std::function<void()> initRemoteServices;
  // Makes sure the sound service exists; may be empty.
  std::function<void()> ensureSoundService;
  // Tells the player why the start-up cannot go on; null: only the log does.
  engine::Alert* alert = nullptr;
  // Told why the start-up cannot go on, before the player is; may be empty.
  std::function<void(const std::string& what)> onFailed;
  // What the screens are built with.
  InterfaceContext interface;
  std::string interfaceScene = kInterfaceScene;
};

class Preloader : public engine::Component {
 public:
  static constexpr int partOfLoad = 20;

  explicit Preloader(StartupContext context) : context_(std::move(context)) {}

  // The start-up's first step, in two parts. Awake: localization, then the save (so the start scene's texts,
  // made next, are translated); language files that cannot be read stop the start-up here.
  void Awake() override;
  // Then, with the start scene's bar, consent popup and own interface (which go with that scene): with
  // consent stored the load sequence starts, else the consent popup shows and the bar hides. Without consent
  // and without a popup the start-up stops as for an unreadable catalogue.
  void Begin(ProgressBar* progressBar, GDPRPopupView* gdprPopup, engine::Object* preloaderUI);
  // The consent popup's confirmation: consent stored and saved, the load sequence started, the popup hidden
  // and the bar shown.
  void GDPRConfirm();
  engine::Sequence LoadProcess();

  // The last value given to the bar (0 before the first).
  float Progress() const { return progress_; }
  bool IsLoading() const { return loading_; }

 private:
  void SetBar(float value);
  void StartLoading();
  // Tells the player and quits.
  void Fail(const std::string& what);

  StartupContext context_;
  engine::Ref<ProgressBar> _progressBar;
  engine::Ref<GDPRPopupView> _gdprPopup;
  engine::Ref<engine::Object> _preloaderUIGO;
  float progress_ = 0;
  bool loading_ = false;
  bool failed_ = false;
};

// The alert that tells the player why the start-up cannot go on (`what`, a clause that begins with a word in
// lower case, as in the start-up's line) in a sentence of its own, and that the game will close.
engine::AlertRequest StartFailureAlert(const std::string& what);

// The start scene in the engine's active scene: an interface root with the bar and the consent popup, and the
// preloader on an object of its own that survives scene loads. Returns the preloader, which has already run
// its first step.
Preloader& BuildStartScene(engine::Engine& engine, engine::ViewportSize viewport, StartupContext context);

}  // namespace freerun::ui
