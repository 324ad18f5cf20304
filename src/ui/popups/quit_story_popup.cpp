/*
 * Asks whether to leave the running story and carries out the answer. The template fills the
 * view's button pointers, which Init needs in order to subscribe. Quit hands LeaveLevel the step
 * that shows the next screen, so the teardown sequence does not depend on where the player goes,
 * while Cancel closes the popup and leaves the level as it is.
 */
#include "ui/popups/quit_story_popup.h"

#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "ui/framework/controls.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/select_story_screen.h"

namespace freerun::ui {

void QuitStoryPopupView::Init(QuitStoryPopup& screen) {
  screen_ = &screen;
  QuitButton->onClick += [this] { Quit(); };
  CancelButton->onClick += [this] { Cancel(); };
}

void LeaveLevel(ScreenManager& manager, std::function<void(ScreenManager&)> showNext) {
  // The work runs later, from the fade's callback, so showNext is moved into the closure; the
  // manager is held by reference and must outlive the fade.
  manager.FadeIn([&manager, showNext = std::move(showNext)] {
    manager.ClosePopup();
    if (LevelMainController* level = LevelMainController::current()) {
      level->SetPauseRender(false);
      level->ClearScene();
    } else {
      // A missing level is logged but does not stop the sequence, otherwise the player would stay
      // behind the covered screen.
      engine::Log::Warning("Leaving the level: no running level to leave");
    }
    if (showNext) showNext(manager);
    manager.FadeOut(nullptr);
    PlayClick();
    PlayMenuMusic();
  });
}

void QuitStoryPopupView::Quit() {
  LeaveLevel(screen_->screenManager, [](ScreenManager& manager) { manager.Show<SelectStoryScreen>(false, false); });
}

void QuitStoryPopupView::Cancel() {
  screen_->screenManager.ClosePopup();
  PlayClick();
}

engine::Object& MakeQuitStoryPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, QuitStoryPopup::kViewPath);
  QuitStoryPopupView& view = root.AddComponent<QuitStoryPopupView>();
  engine::Object& panel = layout::Panel(root, {640, 340});
  layout::Translated(layout::Title(panel), "quit_story_title");
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {560, 120}, 28, {0, -16}), "quit_story_text");
  uikit::Label* quit = nullptr;
  uikit::Label* cancel = nullptr;
  // Equal and opposite offsets of 130 leave a gap of 40 between the two 220-wide buttons.
  view.QuitButton = &layout::LabelledButton(panel, "QuitButton", {0.5f, 1}, {220, 76}, true, &quit, {130, -70});
  layout::Translated(*quit, "ctrl_quit");
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {220, 76}, false, &cancel, {-130, -70});
  layout::Translated(*cancel, "ctrl_cancel");
  return root;
}

}  // namespace freerun::ui
