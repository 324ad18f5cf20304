#pragma once
// The application object: made on first use and kept for the whole run, it owns the screen manager from the
// first step of its start sequence on, shows the intro clip, connects the device back key and, once the clip
// has ended, stores the consent, shows the lobby and starts the menu music (and tells the player when the save
// cannot keep their progress). It also answers a few questions about the player's items and mode.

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
  // After the intro: consent stored and saved, the lobby, the menu music, and the alert when the save cannot
  // keep the player's progress.
  void AfterIntro();
  // Once, over the lobby: the game's alert says that this session's progress will not be kept, and why.
  void TellIfProgressIsNotKept();

  InterfaceContext interface_;
  std::unique_ptr<ui::ScreenManager> _screenManager;
  engine::Ref<BackButtonManager> backWatcher_;
  Action backSubscription_;
};

}  // namespace freerun::ui
