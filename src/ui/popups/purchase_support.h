#pragma once
// Small helpers of the purchase popups and the selection screens.

#include <string>
#include <string_view>

#include "ui/framework/screen.h"
#include "ui/widgets/translation.h"

namespace freerun {
class UserDataManager;
}

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

// Runs a model button's action as it is at this moment (nothing when it has none).
void PressModelButton(const Button& button);
// A press on `widget` presses the model button `model` (which outlives the widget).
void ConnectToModel(uikit::Button& widget, const Button& model);
// The save document; null (with the manager's error) before it is made.
UserDataManager* PlayerData();
// The selected mode's name ("item_mode_hunter" or "item_mode_story" translated), as the unlock popups
// write it after a location or story.
std::string ModeText();
// `name` without "_HUNTER": a Hunter-mode location or story named as its Classic twin.
std::string WithoutHunter(std::string name);

}  // namespace freerun::ui
