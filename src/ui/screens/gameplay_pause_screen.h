#pragma once
// The pause screen: holds the level and offers resume through the 3-2-1 countdown (also the back key), replay
// (once per showing), quitting the story (its question popup), the lobby (left the way quitting is: the
// level is cleared), the coin page and the gadget page (both return here), the music and sound switches and
// the story's tricks in a carousel, the first one centred.

#include <cstdint>

#include "engine/object.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/screen.h"

namespace freerun {
class Options;
}

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class ScrollSnap;

class GameplayPauseScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GameplayPauseScreenView";
  explicit GameplayPauseScreen(ScreenManager& manager);

  // Leaves the level for the lobby: the screen covers, the level is cleared, the lobby shows.
  Button BackToLobbyButton;
};

class GameplayPauseView : public ScreenViewWithCommonPayload<GameplayPauseScreen> {
 public:
  void Init(GameplayPauseScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  void PostShow(const CommonPayloadData& payload) override;
  // Resumes through the countdown; not in the frame the screen was shown in, so that the back key that
  // paused the level (the in-level display reads it in its update, the back watcher after it) cannot also
  // resume it.
  void Back() override;
  void OnDestroy() override;

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* BankButton = nullptr;
  uikit::Button* MusicButton = nullptr;
  uikit::Button* SoundButton = nullptr;
  engine::Object* MusicEnabledIcon = nullptr;
  engine::Object* MusicDisabledIcon = nullptr;
  engine::Object* SoundEnabledIcon = nullptr;
  engine::Object* SoundDisabledIcon = nullptr;
  uikit::Button* ResumeButton = nullptr;
  uikit::Button* ReplayButton = nullptr;
  uikit::Button* BackToSelectionButton = nullptr;
  uikit::Button* BuyGadgetsButton = nullptr;
  engine::Object* GadgetIcon = nullptr;
  uikit::Label* Title = nullptr;
  ui::ScrollSnap* ScrollSnap = nullptr;
  int _dummiesCount = 10;

 private:
  void Resume();
  void Replay();
  void ShowMusic(float level);
  void ShowSound(float level);

  GameplayPauseScreen* screen_ = nullptr;
  std::uint64_t shownInFrame_ = 0;
  // The options subscribed to, and the subscriptions.
  freerun::Options* options_ = nullptr;
  Callback<float> musicHandler_;
  Callback<float> soundHandler_;
};

engine::Object& MakeGameplayPauseView(engine::Object& parent);

}  // namespace freerun::ui
