#pragma once
// The general alert: a title, a message and up to two buttons. OK answers true and Cancel false through the
// payload's OnClick; neither closes the popup, the opener's answer does. A button shows exactly when its
// text is not the empty text (a missing text still shows it). The device back key closes the alert and
// answers false, so that a flow waiting on it always ends.

#include "engine/object.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class AlertPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "AlertPopupView";
  using Screen::Screen;
};

class AlertPopupView : public ScreenViewWithAlertPayload<AlertPopup> {
 public:
  void Init(AlertPopup& screen) override;
  void PreShow(const AlertPayloadData& payload) override;
  // The back key while the alert would be on the back stack: nothing.
  void Back() override {}
  void OnClosedByBack() override;

  uikit::Button* QuitButton = nullptr;
  uikit::Button* CancelButton = nullptr;
  uikit::Label* Title = nullptr;
  uikit::Label* Message = nullptr;
  uikit::Label* ButtonOKText = nullptr;
  uikit::Label* ButtonCancelText = nullptr;

 private:
  void Answer(bool value) const;
  Callback<bool> onResult;
};

// The view template "AlertPopupView".
engine::Object& MakeAlertPopupView(engine::Object& parent);

}  // namespace freerun::ui
