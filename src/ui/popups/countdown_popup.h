#pragma once
// The 3-2-1 countdown that resumes a paused level: "3", "2", "1" a second of game time apart, then the popup
// closes, the in-level display is shown without a fade on a fresh back stack and the level steps again.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/sequence.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Label;
}

namespace freerun::ui {

class CountdownPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "CountdownPopupView";
  using Screen::Screen;
};

// The digits' text.
class CountdownController : public engine::Component {
 public:
  explicit CountdownController(uikit::Label* text) : Text(text) {}
  uikit::Label* Text;
};

class CountdownPopupView : public ScreenViewWithCommonPayload<CountdownPopup> {
 public:
  static constexpr double kStepSeconds = 1.0;

  void Init(CountdownPopup& screen) override { screen_ = &screen; }
  // Starts the countdown on the SequenceRunner.
  void PreShow(const CommonPayloadData& payload) override;

  CountdownController* countdownController = nullptr;

 private:
  engine::Sequence Countdown();
  CountdownPopup* screen_ = nullptr;
};

engine::Object& MakeCountdownPopupView(engine::Object& parent);

}  // namespace freerun::ui
