#pragma once
// The notice that Hunter mode is still locked: Cancel and a tap beside the panel close it, and so does the
// device back key.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class HunterUnlockPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "HunterUnlockPopupView";
  using Screen::Screen;
};

class HunterUnlockPopupView : public ScreenViewWithCommonPayload<HunterUnlockPopup> {
 public:
  void Init(HunterUnlockPopup& screen) override;

  uikit::Button* CancelButton = nullptr;
  uikit::Button* BackgroundButton = nullptr;
  // Its text comes with the template.
  uikit::Label* Coins = nullptr;
};

engine::Object& MakeHunterUnlockPopupView(engine::Object& parent);

}  // namespace freerun::ui
