#pragma once
// The choice between Classic mode and Hunter mode, the first step from the lobby to a level. Classic is always
// open; Hunter mode opens once the Classic stars reach the star rule of Downtown's Hunter-mode entry, and
// until then its press opens the hunter-locked notice. Choosing a mode writes it into RuntimeInfo (the mode
// and its flag together) and goes on to the location selection.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

class TouchButtonAnimator;

class ChooseModeScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "ChooseModeScreen";
  explicit ChooseModeScreen(ScreenManager& manager);
  Button BackToLobbyButton;
};

// A mode's big button and its lock mark. The press animates; the choice follows the release animation.
class ModeItemView : public engine::Component {
 public:
  uikit::Button* Button = nullptr;
  engine::Object* Lock = nullptr;
  TouchButtonAnimator* Animator = nullptr;
};

class ChooseModeScreenView : public ScreenViewWithCommonPayload<ChooseModeScreen> {
 public:
  // Classic stars at least the rule's stars; open when the catalogue gives Downtown's Hunter entry no rule.
  static bool isHunterModeAvailible();

  void Init(ChooseModeScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  void Back() override;

  uikit::Button* BackToLobbyButton = nullptr;
  ModeItemView* ClassicModeItemView = nullptr;
  ModeItemView* HunterModeItemView = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;

 private:
  ChooseModeScreen* model_ = nullptr;
};

engine::Object& MakeChooseModeScreenView(engine::Object& parent);

}  // namespace freerun::ui
