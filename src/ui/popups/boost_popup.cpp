#include "ui/popups/boost_popup.h"

#include <string>
#include <utility>

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/purchase_support.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

std::pair<std::string, std::string> BoostPopupView::SplitAt(const std::string& text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + marker.size())};
}

void BoostPopupView::Init(BoostPopup&) {
  QuitButton->onClick += [this] { Answer(true); };
  CancelButton->onClick += [this] { Answer(false); };
}

void BoostPopupView::PreShow(const BoostPayloadData& payload) {
  onResult = payload.OnClick;
  const bool offer = payload.Type == BoostPayloadData::DialogType::BOOST;
  CancelButton->GetObject().SetActive(offer);
  _line1->GetObject().SetActive(offer);
  if (offer) {
    Title->text = Translate("dialog_videopopup_title");
    _line1->text = Translate("dialog_videopopup_text1");
  } else {
    Title->text = Translate("tapjoy_congrats");
  }
  std::tie(_line2_1->text, _line2_3->text) = SplitAt(Translate("dialog_videopopup_text2"), "(gc)");
  std::tie(_line3_1->text, _line3_3->text) = SplitAt(Translate("dialog_videopopup_text3"), "(rc)");
  ButtonOKText->text = Translate("ctrl_ok");
  ButtonCancelText->text = Translate("ctrl_cancel");
}

void BoostPopupView::Answer(bool value) const {
  // A copy: the answer may show the popup again, which replaces onResult.
  const Callback<bool> answer = onResult;
  if (answer) answer(value);
}

void BoostPopupView::OnClosedByBack() { Answer(false); }

namespace {

// One line of text, a coin, and the rest of the line: the two halves meet at the coin.
void CoinLine(engine::Object& panel, const char* name, float y, const char* coin, uikit::Label*& before,
              uikit::Image*& picture, uikit::Label*& after) {
  before = &layout::Caption(panel, std::string(name) + "_1", {0.5f, 0.5f}, {300, 44}, 26, {-180, y});
  before->align = engine::TextAlign::Right;
  before->wrap = false;
  picture = &layout::Widget(panel, std::string(name) + "_2", {0.5f, 0.5f}, {40, 40}, {0, y}).AddComponent<uikit::Image>();
  picture->SetSprite(coin);
  after = &layout::Caption(panel, std::string(name) + "_3", {0.5f, 0.5f}, {300, 44}, 26, {180, y});
  after->align = engine::TextAlign::Left;
  after->wrap = false;
}

}  // namespace

engine::Object& MakeBoostPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, BoostPopup::kViewPath);
  BoostPopupView& view = root.AddComponent<BoostPopupView>();
  engine::Object& panel = layout::Panel(root, {760, 440});
  view.Title = &layout::Title(panel);
  view._line1 = &layout::Caption(panel, "_line1", {0.5f, 0.5f}, {680, 60}, 26, {0, -80});
  CoinLine(panel, "_line2", -20, art::kCoin, view._line2_1, view._line2_2, view._line2_3);
  CoinLine(panel, "_line3", 36, art::kCoin, view._line3_1, view._line3_2, view._line3_3);
  view._line3_2->color = {1.0f, 0.45f, 0.5f, 1};  // the rare coins: a ruby tint of the coin
  view.QuitButton = &layout::LabelledButton(panel, "QuitButton", {0.5f, 1}, {240, 76}, true, &view.ButtonOKText,
                                            {150, -70});
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {240, 76}, false,
                                              &view.ButtonCancelText, {-150, -70});
  return root;
}

}  // namespace freerun::ui
