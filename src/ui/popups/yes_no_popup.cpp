/*
 * Builds the yes/no popup and its one-button variant from one template and wires both through a
 * shared view base. A press goes from the widget to the model button, whose action is read at that
 * moment. That matters because dismissing the popup clears Yes's action, and whoever opens it next
 * sets a new one.
 */
#include "ui/popups/yes_no_popup.h"

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"

namespace freerun::ui {

namespace {

void Press(const Button& button) {
  // The copy keeps the function alive while it runs, even if it replaces the button's own action.
  const Action action = button.PressedAction;
  if (action) action();
}

// TView must have the three button pointers of YesNoViewBase; they are filled here, before Init
// subscribes to them.
template <class TView>
engine::Object& MakeYesNoView(engine::Object& parent, const char* name, const char* titleKey, const char* messageKey,
                              bool withNo) {
  engine::Object& root = layout::PopupRoot(parent, name);
  TView& view = root.AddComponent<TView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  engine::Object& panel = layout::Panel(root, {640, 340});
  layout::Translated(layout::Title(panel), titleKey);
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {560, 120}, 28, {0, -16}), messageKey);
  uikit::Label* yes = nullptr;
  uikit::Label* no = nullptr;
  // With No present, Yes sits 130 right of the centre to make room; alone it is centred at 0.
  view.YesButton = &layout::LabelledButton(panel, "YesButton", {0.5f, 1}, {220, 76}, true, &yes, {withNo ? 130.0f : 0.0f, -70});
  layout::Translated(*yes, "ctrl_ok");
  view.NoButton = &layout::LabelledButton(panel, "NoButton", {0.5f, 1}, {220, 76}, false, &no, {-130, -70});
  layout::Translated(*no, "ctrl_cancel");
  // No is built even when it is hidden, since the shared Init subscribes to it without a null
  // check.
  view.NoButton->GetObject().SetActive(withNo);
  return root;
}

}  // namespace

YesNoPopup::YesNoPopup(ScreenManager& manager) : Screen(manager) {
  YesButton.PressedAction = [this] { screenManager.ClosePopup(); };
  // Clearing Yes's action before closing means an answer bound for this showing cannot run in a
  // later one.
  const Action dismiss = [this] {
    YesButton.PressedAction = nullptr;
    screenManager.ClosePopup();
  };
  NoButton.PressedAction = dismiss;
  BackgroundButton.PressedAction = dismiss;
}

void YesNoPopup::SetCaption(const std::string& caption) {
  if (!CaptionChanged.Empty()) ActionExtenstions::InvokeSafe(CaptionChanged, caption);
}

template <class TScreen>
void YesNoViewBase<TScreen>::Init(TScreen& screen) {
  // The clicks keep this raw pointer, so the model must outlive the widgets.
  TScreen* model = &screen;
  YesButton->onClick += [model] { Press(model->YesButton); };
  NoButton->onClick += [model] { Press(model->NoButton); };
  BackgroundButton->onClick += [model] { Press(model->BackgroundButton); };
}

// Init is defined in this source file, so each screen type that uses the base needs its
// instantiation here; a new variant must be added to the list.
template class YesNoViewBase<YesNoPopup>;
template class YesNoViewBase<ComingSoonPopup>;

engine::Object& MakeYesNoPopupView(engine::Object& parent) {
  return MakeYesNoView<YesNoPopupView>(parent, YesNoPopup::kViewPath, "dialog_question_title", "dialog_question_text",
                                       true);
}

engine::Object& MakeComingSoonPopupView(engine::Object& parent) {
  return MakeYesNoView<ComingSoonPopupView>(parent, ComingSoonPopup::kViewPath, "coming_soon_title",
                                            "coming_soon_text", false);
}

// The screen manager opens the coming-soon popup with Yes set to close it, without PreShow.
void ScreenManager::CommingSoon() {
  ComingSoonPopup* model = Model<ComingSoonPopup>();
  engine::Object* view = ViewObject<ComingSoonPopup>();
  if (!model || !view) {
    LogUnknown("CommingSoon", ComingSoonPopup::kViewPath, false);
    return;
  }
  // Set at each opening, because an earlier dismissal through No or the background has left it
  // null.
  model->YesButton.PressedAction = [this] { ClosePopup(); };
  view->SetActive(true);
  _popupView = view;
}

}  // namespace freerun::ui
