#include "ui/popups/boost_popup.h"

#include <string>
#include <utility>

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/purchase_support.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// From the middle of one button to the other's.
constexpr float kButtonSpacing = 300;

}  // namespace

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
  layout::CentreActiveButtons({CancelButton, QuitButton}, kButtonSpacing);
}

void BoostPopupView::Answer(bool value) const {
  // A copy: the answer may show the popup again, which replaces onResult.
  const Callback<bool> answer = onResult;
  if (answer) answer(value);
}

void BoostPopupView::OnClosedByBack() { Answer(false); }

namespace {

// One line of text, a coin, and the rest of the line: the two halves meet at the coin in the middle of the panel,
// each in the half of the panel on its side, wrapping onto a second line when it is long.
void CoinLine(engine::Object& panel, const char* name, float y, const char* coin, uikit::Label*& before,
              uikit::Image*& picture, uikit::Label*& after) {
  constexpr engine::Vec2 kHalf{328, 72};
  constexpr float kFromCoin = 28 + kHalf.x / 2;
  before = &layout::Caption(panel, std::string(name) + "_1", {0.5f, 0.5f}, kHalf, 26, {-kFromCoin, y});
  before->align = engine::TextAlign::Right;
  picture = &layout::Widget(panel, std::string(name) + "_2", {0.5f, 0.5f}, {40, 40}, {0, y}).AddComponent<uikit::Image>();
  picture->SetSprite(coin);
  after = &layout::Caption(panel, std::string(name) + "_3", {0.5f, 0.5f}, kHalf, 26, {kFromCoin, y});
  after->align = engine::TextAlign::Left;
}

}  // namespace

engine::Object& MakeBoostPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, BoostPopup::kViewPath);
  BoostPopupView& view = root.AddComponent<BoostPopupView>();
  engine::Object& panel = layout::Panel(root, {760, 480});
  view.Title = &layout::Title(panel);
  view._line1 = &layout::Caption(panel, "_line1", {0.5f, 0.5f}, {680, 56}, 26, {0, -118});
  CoinLine(panel, "_line2", -34, art::kCoin, view._line2_1, view._line2_2, view._line2_3);
  CoinLine(panel, "_line3", 50, art::kCoin, view._line3_1, view._line3_2, view._line3_3);
  view._line3_2->color = {1.0f, 0.45f, 0.5f, 1};  // the rare coins: a ruby tint of the coin
  view.QuitButton = &layout::LabelledButton(panel, "QuitButton", {0.5f, 1}, {240, 76}, true, &view.ButtonOKText,
                                            {kButtonSpacing / 2, -70});
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {240, 76}, false,
                                              &view.ButtonCancelText, {-kButtonSpacing / 2, -70});
  return root;
}

}  // namespace freerun::ui
