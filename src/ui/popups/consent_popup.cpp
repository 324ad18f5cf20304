/*
 * Asks for the player's confirmation before the game goes on and offers the privacy page for
 * reading. MakeConsentPopup builds the widgets and hands them to the view, Awake hooks up both
 * buttons, and Init stores the callback that a later tap on OK runs.
 */
#include "ui/popups/consent_popup.h"

#include "engine/devices/browser.h"
#include "engine/object.h"
#include "ui/framework/controls.h"
#include "ui/popups/dialog_layout.h"

namespace freerun::ui {

GDPRPopupView::GDPRPopupView(uikit::Button* okButton, uikit::Button* termsOfUseButton, engine::Browser* browser,
                             std::string privacyPolicyAddress)
    : _okButton(okButton),
      _termsOfUseButton(termsOfUseButton),
      browser_(browser),
      privacyPolicyAddress_(std::move(privacyPolicyAddress)) {}

void GDPRPopupView::Awake() {
  // The handlers are kept as members because OnDestroy has to hand the same ones to -=. They read
  // onConfirm at the tap, so Awake may run before Init has set it.
  okClick_ = [this] { ActionExtenstions::InvokeSafe(onConfirm); };
  termsClick_ = [this] {
    if (browser_) browser_->OpenURL(privacyPolicyAddress_);
  };
  if (_okButton) _okButton->onClick += okClick_;
  if (_termsOfUseButton) _termsOfUseButton->onClick += termsClick_;
}

void GDPRPopupView::OnDestroy() {
  // The buttons may have gone first, with their own objects.
  if (uikit::Button* ok = _okButton.Get()) ok->onClick -= okClick_;
  if (uikit::Button* terms = _termsOfUseButton.Get()) terms->onClick -= termsClick_;
}

void GDPRPopupView::Init(Action confirmCB) {
  GetObject().SetActive(true);
  onConfirm = std::move(confirmCB);
}

GDPRPopupView& MakeConsentPopup(engine::Object& parent, engine::Browser* browser, std::string privacyPolicyAddress) {
  engine::Object& root = layout::PopupRoot(parent, "GDPRPopup");
  engine::Object& panel = layout::Panel(root, {720, 400});
  layout::Translated(layout::Title(panel), "terms_of_use_title");
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {620, 170}, 26, {0, -12}), "terms_of_use_text");
  uikit::Label* ok = nullptr;
  uikit::Label* terms = nullptr;
  // Both buttons are 300 wide and stand 170 either side of the middle: OK covers 20 to 320, which
  // leaves 40 between the two and 40 to the edge of the 720-wide panel.
  uikit::Button& okButton = layout::LabelledButton(panel, "OkButton", {0.5f, 1}, {300, 76}, true, &ok, {170, -70});
  layout::Translated(*ok, "ctrl_ok");
  uikit::Button& termsButton =
      layout::LabelledButton(panel, "TermsOfUseButton", {0.5f, 1}, {300, 76}, false, &terms, {-170, -70});
  layout::Translated(*terms, "terms_of_use_read");
  GDPRPopupView& view =
      root.AddComponent<GDPRPopupView>(&okButton, &termsButton, browser, std::move(privacyPolicyAddress));
  root.SetActive(false);
  return view;
}

}  // namespace freerun::ui
