#pragma once
// The offer of the boost video before a run (BOOST: OK and Cancel) and its confirmation after a completed
// video (AFTER_BOOST: OK only, with the congratulation). Each button answers through the payload's OnClick
// (true for OK, false for Cancel) and leaves closing to the asker. The device back key closes it and
// answers false, so that the flow waiting on it always ends.

#include "engine/object.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class BoostPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "BoostPopupView";
  using Screen::Screen;
};

class BoostPopupView : public ScreenView<BoostPopup, BoostPayloadData> {
 public:
  // The text before and after `marker` in `text`; without the marker all of it comes before.
  static std::pair<std::string, std::string> SplitAt(const std::string& text, std::string_view marker);

  void Init(BoostPopup& screen) override;
  void PreShow(const BoostPayloadData& payload) override;
  void Back() override {}
  void OnClosedByBack() override;

  uikit::Button* QuitButton = nullptr;
  uikit::Button* CancelButton = nullptr;
  uikit::Label* Title = nullptr;
  uikit::Label* ButtonOKText = nullptr;
  uikit::Label* ButtonCancelText = nullptr;
  uikit::Label* _line1 = nullptr;
  uikit::Label* _line2_1 = nullptr;
  uikit::Image* _line2_2 = nullptr;
  uikit::Label* _line2_3 = nullptr;
  uikit::Label* _line3_1 = nullptr;
  uikit::Image* _line3_2 = nullptr;
  uikit::Label* _line3_3 = nullptr;

 private:
  void Answer(bool value) const;
  Callback<bool> onResult;
};

// The view template "BoostPopupView".
engine::Object& MakeBoostPopupView(engine::Object& parent);

}  // namespace freerun::ui
