#pragma once
// The yes/no popup and its coming-soon variant. Yes closes the popup; No and a tap beside the panel clear
// Yes's action first, so the popup needs a new one before it opens again (CommingSoon always sets one).

#include <string>

#include "engine/object.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

class YesNoPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "YesNoPopupView";
  explicit YesNoPopup(ScreenManager& manager);

  // Raises CaptionChanged with `caption` when it has subscribers.
  void SetCaption(const std::string& caption);

  Button YesButton;
  Button NoButton;
  Button BackgroundButton;
  Multicast<std::string> CaptionChanged;
};

class ComingSoonPopup : public YesNoPopup {
 public:
  static constexpr const char* kViewPath = "ComingSoonPopupView";
  using YesNoPopup::YesNoPopup;
};

// The widgets of both views, each press forwarded to the model's action as it is at the press.
template <class TScreen>
class YesNoViewBase : public ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen& screen) override;

  uikit::Button* YesButton = nullptr;
  uikit::Button* NoButton = nullptr;
  uikit::Button* BackgroundButton = nullptr;
};

class YesNoPopupView : public YesNoViewBase<YesNoPopup> {};
class ComingSoonPopupView : public YesNoViewBase<ComingSoonPopup> {};

engine::Object& MakeYesNoPopupView(engine::Object& parent);
engine::Object& MakeComingSoonPopupView(engine::Object& parent);

}  // namespace freerun::ui
