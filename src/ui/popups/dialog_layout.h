#pragma once
// The building blocks of the dialogs' view templates: a dimming shade over the whole canvas that takes every
// touch, a sliced panel, texts and buttons in the interface's look.

#include <initializer_list>
#include <string>

#include "engine/math_types.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"

namespace freerun::engine {
class Object;
}

namespace freerun::ui::layout {

// A widget of `size` reference units centred on the parent's point `anchor` (fractions, y down), moved by
// `offset`.
engine::Object& Widget(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                       engine::Vec2 offset = {});
// The popup's own object: it fills the canvas with the shade, which catches touches outside the panel.
engine::Object& PopupRoot(engine::Object& parent, std::string name);
// A sliced panel of `size` at the centre of `parent`.
engine::Object& Panel(engine::Object& parent, engine::Vec2 size, engine::Vec2 offset = {});
uikit::Label& Caption(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                   float fontSize, engine::Vec2 offset = {});
// The panel's heading, in the warm light, across its top.
uikit::Label& Title(engine::Object& panel);
// A button with a label; `primary` picks the warm picture, else the violet one. `label` (may be null) gets
// the label's text widget.
uikit::Button& LabelledButton(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              bool primary, uikit::Label** label, engine::Vec2 offset = {});
// Sets the active ones of `buttons` (given left to right) side by side in the middle of their row, `spacing`
// apart from middle to middle: a lone button stands in the middle.
void CentreActiveButtons(std::initializer_list<uikit::Button*> buttons, float spacing);
// Shows the translation of `key` and follows the language (a LocalizationText on the label).
void Translated(uikit::Label& label, const std::string& key);
// A button over the whole popup, for a tap beside the panel: made before the panel, so it lies behind it.
uikit::Button& BackgroundButton(engine::Object& popupRoot);

}  // namespace freerun::ui::layout
