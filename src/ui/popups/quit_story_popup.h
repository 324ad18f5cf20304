#pragma once
// The pause screen's question whether to leave the story. Quit covers the screen (0.4 s), then closes the
// popup, releases and clears the level, shows the story selection on a fresh back stack, uncovers the screen
// and plays the click with the menu music. Cancel closes the popup with a click.

#include <functional>

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

class ScreenManager;

// The way out of a running level: covers the screen (0.4 s), then closes the popup, releases and clears the
// level, runs `showNext` (which shows the next screen), uncovers the screen and plays the click with the menu
// music.
void LeaveLevel(ScreenManager& manager, std::function<void(ScreenManager&)> showNext);

class QuitStoryPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "QuitStoryPopupView";
  using Screen::Screen;
};

class QuitStoryPopupView : public ScreenViewWithCommonPayload<QuitStoryPopup> {
 public:
  void Init(QuitStoryPopup& screen) override;

  uikit::Button* QuitButton = nullptr;
  uikit::Button* CancelButton = nullptr;

 private:
  void Quit();
  void Cancel();
  QuitStoryPopup* screen_ = nullptr;
};

engine::Object& MakeQuitStoryPopupView(engine::Object& parent);

}  // namespace freerun::ui
