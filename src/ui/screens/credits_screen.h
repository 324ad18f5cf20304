#pragma once
// The credits: who made the game, rolling up the screen, and a back button to the lobby. The pair exists but
// is not registered and never shown: the lobby's credits button opens the coming-soon popup.

#include "engine/component.h"
#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class RectTransform;
}  // namespace freerun::uikit

namespace freerun::ui {

class CreditsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "CreditsScreenView";
  explicit CreditsScreen(ScreenManager& manager);

  Button BackButton;
};

class CreditsScreenView : public ScreenViewWithCommonPayload<CreditsScreen> {
 public:
  void Init(CreditsScreen& screen) override;

  uikit::Button* BackButton = nullptr;
};

// Rolls its object's rectangle up through its parent at `speed` units a second of game time; once the
// rectangle has passed the parent's top it starts again below the parent's bottom. Showing it (enabling)
// starts the roll from the bottom.
class CreditsRoll : public engine::Component {
 public:
  static constexpr float kDefaultSpeed = 40;

  void OnEnable() override;
  void Update() override;
  // From the bottom again.
  void Restart();

  float speed = kDefaultSpeed;

 private:
  uikit::RectTransform* Transform() const;
};

// The view template "CreditsScreenView".
engine::Object& MakeCreditsScreenView(engine::Object& parent);

}  // namespace freerun::ui
