/*
 * Counts down on the SequenceRunner and then hands the screen back to the running level. PreShow
 * starts the coroutine, which outlives that call and works through the model stored by Init, so
 * Init has to come first.
 */
#include "ui/popups/countdown_popup.h"

#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/sequence_runner.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void CountdownPopupView::PreShow(const CommonPayloadData&) { SequenceRunner::Run(Countdown()); }

engine::Sequence CountdownPopupView::Countdown() {
  // The view lives as long as the manager; the text is looked up at each step all the same.
  const engine::Ref<engine::Component> self(this);
  // Each digit is followed by a full wait, so the level resumes 3 × 1.0 = 3 seconds after the
  // start. A missing text skips only the writing, not the wait.
  for (const char* digit : {"3", "2", "1"}) {
    // The view may be destroyed during a wait, so its members are touched only after this check.
    if (!self) co_return;
    if (countdownController && countdownController->Text) countdownController->Text->text = digit;
    co_await engine::WaitSeconds(kStepSeconds);
  }
  if (!self) co_return;
  // Taken before the popup closes, so the steps below no longer go through the view.
  ScreenManager& manager = screen_->screenManager;
  manager.ClosePopup();
  manager.Show<GameplayScreen>(false, false);
  if (LevelMainController* level = LevelMainController::current()) {
    level->SetPauseRender(false);
  } else {
    engine::Log::Warning("CountdownPopup: no running level to resume");
  }
}

engine::Object& MakeCountdownPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, CountdownPopup::kViewPath);
  // PopupRoot has already put the shade's Image on the root; the lower alpha keeps the level
  // visible behind the digits.
  root.GetComponent<uikit::Image>()->color.a = 0.35f;
  CountdownPopupView& view = root.AddComponent<CountdownPopupView>();
  uikit::Label& digits = layout::Caption(root, "Digits", {0.5f, 0.5f}, {400, 300}, 220);
  digits.color = art::kWarm;
  view.countdownController = &digits.GetObject().AddComponent<CountdownController>(&digits);
  return root;
}

}  // namespace freerun::ui
