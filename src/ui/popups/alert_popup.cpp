/*
 * Fills the alert from its payload, reports the pressed button and builds the view. Init wires the
 * buttons once to Answer, which reads onResult at the time of the press, so PreShow can replace
 * the callback at each showing.
 */
#include "ui/popups/alert_popup.h"

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/popups/dialog_layout.h"

namespace freerun::ui {

namespace {

// From the middle of one button to the other's.
constexpr float kButtonSpacing = 300;

}  // namespace

void AlertPopupView::Init(AlertPopup&) {
  QuitButton->onClick += [this] { Answer(true); };
  CancelButton->onClick += [this] { Answer(false); };
}

void AlertPopupView::PreShow(const AlertPayloadData& payload) {
  Title->text = payload.Title.value_or("");
  Message->text = payload.Message.value_or("");
  ButtonOKText->text = payload.ButtonOKText.value_or("");
  ButtonCancelText->text = payload.ButtonCancelText.value_or("");
  // A missing text differs from the empty one, so its button shows with a blank label; only an
  // empty text hides it.
  QuitButton->GetObject().SetActive(payload.ButtonOKText != "");
  CancelButton->GetObject().SetActive(payload.ButtonCancelText != "");
  // Must follow the SetActive calls, since the placing depends on which buttons are active.
  layout::CentreActiveButtons({CancelButton, QuitButton}, kButtonSpacing);
  onResult = payload.OnClick;
}

void AlertPopupView::Answer(bool value) const {
  // A copy: the answer may open another alert, which replaces onResult.
  const Callback<bool> answer = onResult;
  if (answer) answer(value);
}

// Back counts as Cancel, so the opener still gets its answer.
void AlertPopupView::OnClosedByBack() { Answer(false); }

engine::Object& MakeAlertPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, AlertPopup::kViewPath);
  AlertPopupView& view = root.AddComponent<AlertPopupView>();
  engine::Object& panel = layout::Panel(root, {720, 400});
  view.Title = &layout::Title(panel);
  view.Title->GetObject().GetComponent<uikit::RectTransform>()->sizeDelta.x = 640;
  view.Message = &layout::Caption(panel, "Message", {0.5f, 0.5f}, {620, 170}, 28, {0, -12});
  // The middles lie 150 to either side of the panel's, so two buttons 240 wide leave a gap of 60.
  view.QuitButton = &layout::LabelledButton(panel, "QuitButton", {0.5f, 1}, {240, 76}, true, &view.ButtonOKText,
                                            {kButtonSpacing / 2, -70});
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {240, 76}, false,
                                              &view.ButtonCancelText, {-kButtonSpacing / 2, -70});
  return root;
}

}  // namespace freerun::ui
