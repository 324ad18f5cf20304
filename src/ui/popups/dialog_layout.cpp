/*
 * Builds the widgets from which the popup templates are put together. Widget places an object by
 * anchor, size and offset, and the panel, caption and button builders add pictures and text on top
 * of it. PopupRoot and BackgroundButton use MakeWidget instead, as they cover their whole parent.
 * Objects are returned by reference and belong to the engine's object tree, so callers may keep
 * pointers only while those objects exist.
 */
#include "ui/popups/dialog_layout.h"

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "shell/localization/localization_text.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui::layout {

namespace {

// Reference units between a button's label and either end of its picture.
constexpr float kButtonPadding = 18;

}  // namespace

engine::Object& Widget(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                       engine::Vec2 offset) {
  engine::Object& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<uikit::RectTransform>().Place(anchor, size, offset);
  return object;
}

engine::Object& PopupRoot(engine::Object& parent, std::string name) {
  engine::Object& root = MakeWidget(parent, std::move(name));
  root.AddComponent<uikit::Image>().color = art::kShade;
  return root;
}

engine::Object& Panel(engine::Object& parent, engine::Vec2 size, engine::Vec2 offset) {
  engine::Object& panel = Widget(parent, "Panel", {0.5f, 0.5f}, size, offset);
  uikit::Image& image = panel.AddComponent<uikit::Image>();
  image.SetSprite(art::kPanel, art::kPanelFrames);
  image.sliceBorder = art::kSliceBorder;
  return panel;
}

uikit::Label& Caption(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size, float fontSize,
                   engine::Vec2 offset) {
  engine::Object& object = Widget(parent, std::move(name), anchor, size, offset);
  uikit::Label& text = object.AddComponent<uikit::Label>();
  text.fontSize = fontSize;
  text.color = art::kCream;
  return text;
}

uikit::Label& Title(engine::Object& panel) {
  // The offset counts down from the panel's top edge: with a height of 64 centred at 56, the
  // heading covers 24 to 88.
  uikit::Label& title = Caption(panel, "Title", {0.5f, 0}, {560, 64}, 38, {0, 56});
  title.color = art::kTitle;
  return title;
}

uikit::Button& LabelledButton(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              bool primary, uikit::Label** label, engine::Vec2 offset) {
  engine::Object& object = Widget(parent, name, anchor, size, offset);
  uikit::Image& image = object.AddComponent<uikit::Image>();
  image.SetSprite(primary ? art::kButton : art::kButtonAlt, primary ? art::kButtonFrames : art::kButtonAltFrames);
  image.sliceBorder = art::kSliceBorder;
  uikit::Button& button = object.AddComponent<uikit::Button>();
  engine::Object& text = MakeWidget(object, "Label");
  // Clear of the picture's rounded ends; its shadow takes its lowest pixels, so the label sits a little higher.
  text.GetComponent<uikit::RectTransform>()->sizeDelta = {-2 * kButtonPadding, -8};
  // With y pointing down, -3 lifts the label. Together with the 8 units taken off its height this
  // leaves 1 above it and 7 below.
  text.GetComponent<uikit::RectTransform>()->anchoredPosition = {0, -3};
  uikit::Label& caption = text.AddComponent<uikit::Label>();
  caption.fontSize = 26;
  caption.color = primary ? art::kInk : art::kCream;
  // One line only: a long translation must not break into a second row inside the button.
  caption.wrap = false;
  if (label) *label = &caption;
  return button;
}

void CentreActiveButtons(std::initializer_list<uikit::Button*> buttons, float spacing) {
  std::vector<uikit::RectTransform*> shown;
  for (uikit::Button* button : buttons) {
    // Hidden buttons are left out of the count, so the remaining ones close the gap.
    if (button && button->GetObject().ActiveSelf()) shown.push_back(button->GetObject().GetComponent<uikit::RectTransform>());
  }
  // Needed before the formula below: size() is unsigned, and size() - 1 would wrap round to a huge
  // number for an empty list.
  if (shown.empty()) return;
  // Three buttons 248 apart get x = -248, 0 and 248; two get -124 and 124. Only x is written, so
  // each button keeps its height, and all of them should share one anchor for the row to be
  // centred.
  const float first = -spacing * static_cast<float>(shown.size() - 1) / 2;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->anchoredPosition.x = first + spacing * static_cast<float>(i);
}

void Translated(uikit::Label& label, const std::string& key) {
  // The key goes into the text between percent signs, as in "%ctrl_ok%". Call this once per label,
  // since every call adds another LocalizationText.
  label.text = "%" + key + "%";
  label.GetObject().AddComponent<LocalizationText>();
}

uikit::Button& BackgroundButton(engine::Object& popupRoot) {
  engine::Object& object = MakeWidget(popupRoot, "BackgroundButton");
  // Invisible, but hit: a tap anywhere off the panel.
  object.AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  return object.AddComponent<uikit::Button>();
}

}  // namespace freerun::ui::layout
