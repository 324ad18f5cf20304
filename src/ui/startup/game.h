#pragma once
// The application object: made on first use and kept for the whole run, it owns the screen manager from the
// first step of its start sequence on, shows the intro clip, connects the device back key and, once the clip
// has ended, stores the consent, shows the lobby and starts the menu music. It tells the player, once each,
// when the save cannot keep their progress (at the lobby, or whenever a save first fails later) and when the
// start set aside a saved progress it could not read: the save itself, so that they start afresh, or an
// older save, while their progress is kept. It also answers a few questions about the player's items and
// mode.

#include <memory>
#include <string_view>

#include "engine/ref.h"
#include "engine/sequence.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/interface.h"

namespace freerun {
class BackButtonManager;
}

namespace freerun::ui {

class ScreenManager;

class Game {
 public:
  static Game& Instance();
  // Drops the application object and with it the screen manager (before the engine goes).
  static void Clear();
  ~Game();

  // What Start builds the screen manager with; set before Start.
  void SetInterfaceContext(InterfaceContext context) { interface_ = std::move(context); }

  // The start sequence: the screen manager over the interface scene's root, the intro clip with a fade (not
  // on the back stack), the back key, then one frame.
  engine::Sequence Start();
  // The device back key: the screen manager's Back.
  void OnBackButton();
  // Runs `onPlay` at once: the consent is always stored by the time the intro ends.
  void GDPRWindow(const Action& onPlay);

  bool IsTrickBought(std::string_view trickId) const;
  bool IsItemBought(std::string_view itemId) const;
  bool IsItemEquipped(std::string_view itemId) const;
  bool IsHunterMode() const;

  // None before Start.
  ui::ScreenManager* ScreenManager() const { return _screenManager.get(); }

 private:
  Game() = default;
  // After the intro: consent stored and saved, the lobby, the menu music, and the save's news.
  void AfterIntro();
  // The game's alert with the save's first news the player has not been told (this session's progress will not
  // be kept, and why; a saved progress that could not be read was set aside); nothing when there is none.
  void TellAboutTheSave();
  // From the lobby on, each frame: the save's news as soon as no level runs and no popup or fade is up.
  engine::Sequence WatchTheSave();

  InterfaceContext interface_;
  std::unique_ptr<ui::ScreenManager> _screenManager;
  engine::Ref<BackButtonManager> backWatcher_;
  Action backSubscription_;
  engine::SequenceHandle saveWatch_;
  bool toldNotKept_ = false;
  bool toldSetAside_ = false;
};

}  // namespace freerun::ui
