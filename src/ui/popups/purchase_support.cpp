/*
 * Each widget's click is wired once and looks up the model button's action at the press, so a
 * model can swap that action between showings without rewiring.
 */
#include "ui/popups/purchase_support.h"

#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"

namespace freerun::ui {

void PressModelButton(const Button& button) {
  // Runs a copy, so an action that reassigns PressedAction does not destroy the function being
  // run.
  const Action action = button.PressedAction;
  if (action) action();
}

void ConnectToModel(uikit::Button& widget, const Button& model) {
  const Button* command = &model;
  widget.onClick += [command] { PressModelButton(*command); };
}

UserDataManager* PlayerData() { return UserDataManager::Instance(); }

std::string ModeText() {
  return Translate(UserDataManager::RuntimeInfo().IsHunterMode ? "item_mode_hunter" : "item_mode_story");
}

std::string WithoutHunter(std::string name) {
  constexpr std::string_view kHunter = "_HUNTER";
  // "DOWNTOWN_HUNTER" is cut at index 8 to "DOWNTOWN"; a name without the suffix comes back
  // unchanged.
  for (auto at = name.find(kHunter); at != std::string::npos; at = name.find(kHunter, at)) name.erase(at, kHunter.size());
  return name;
}

}  // namespace freerun::ui
