#pragma once
// The consent popup of the start scene, outside the screen manager: Init shows it and keeps the confirm
// callback; OK calls it (a failure is logged, an empty callback does nothing) and the terms button opens the
// privacy-policy page in the browser. The popup does not hide itself: the confirmation takes over.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun::engine {
class Browser;
class Object;
}  // namespace freerun::engine

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

// The privacy-policy address the terms button opens, unless the game is given another.
inline constexpr const char* kDefaultPrivacyPolicyAddress = "https://freerun.invalid/privacy";

class GDPRPopupView : public engine::Component {
 public:
  // `browser` (may be null: the terms button then does nothing) must outlive the popup.
  GDPRPopupView(uikit::Button* okButton, uikit::Button* termsOfUseButton, engine::Browser* browser,
                std::string privacyPolicyAddress);

  // Connects the two buttons.
  void Awake() override;
  // Lets go of the two buttons.
  void OnDestroy() override;

  // Shows the popup and keeps `confirmCB`.
  void Init(Action confirmCB);

 private:
  engine::Ref<uikit::Button> _okButton;
  engine::Ref<uikit::Button> _termsOfUseButton;
  engine::Browser* browser_;
  std::string privacyPolicyAddress_;
  Action onConfirm;
  Action okClick_;
  Action termsClick_;
};

// The popup's object under `parent` (the start scene's canvas), hidden until Init.
GDPRPopupView& MakeConsentPopup(engine::Object& parent, engine::Browser* browser,
                                std::string privacyPolicyAddress = kDefaultPrivacyPolicyAddress);

}  // namespace freerun::ui
