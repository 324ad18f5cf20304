/*
 * Drives which view is on, using sequences for work that spans frames. Show and ShowPrevious both
 * go through StartShow, which records the new current screen at once while ShowSequence does the
 * visible switch, later if there is a fade. The popup slot and the back stack are separate state,
 * and Back looks at the slot first. Started sequences are kept in sequences_ so the destructor can
 * stop them.
 */
#include "ui/framework/screen_manager.h"

#include "engine/sequence.h"
#include "ui/framework/fade.h"
#include "ui/framework/sequence_runner.h"
#include "ui/framework/ui_root.h"

namespace freerun::ui {

namespace {

// The show sequence, over the objects as they were when it started.
engine::Sequence ShowSequence(engine::Ref<uikit::Image> fadeImage, float duration, engine::Ref<engine::Object> current,
                              engine::Ref<engine::Object> popup, engine::Ref<engine::Object> next, bool fade,
                              std::function<void()> postShow) {
  if (fade) co_await FadeInSequence(fadeImage, duration, nullptr);
  // These are Refs because a view may be destroyed during the fade; each is tested again here
  // before use.
  if (popup) popup->SetActive(false);
  if (next) next->SetActive(true);
  // Showing the screen that is already current keeps it on.
  if (current && current.Get() != next.Get()) current->SetActive(false);
  co_await engine::NextFrame{};
  if (postShow) postShow();
  if (fade) co_await FadeOutSequence(fadeImage, duration, nullptr);
}

engine::Sequence RefreshSequence(std::function<void()> preShow, std::function<void()> postShow) {
  // The first step runs inside Run, so PreShow is done before Refresh returns.
  if (preShow) preShow();
  co_await engine::NextFrame{};
  if (postShow) postShow();
}

}  // namespace

ScreenManager::ScreenManager(UiRoot& root, const Registrar& registrar) : root_(root) {
  if (registrar) registrar(*this);
}

ScreenManager::~ScreenManager() {
  // Sequences stop before the views go, so no step touches a view halfway through teardown. The
  // models outlive the views bound to them, since the records are freed after this body.
  for (engine::SequenceHandle& sequence : sequences_) sequence.Stop();
  for (auto& [type, record] : _screens) {
    if (engine::Object* view = record->object.Get()) view->DestroyImmediate();
  }
}

void ScreenManager::Run(engine::Sequence sequence) {
  // Drops finished handles first, so the list does not grow with every show.
  std::erase_if(sequences_, [](const engine::SequenceHandle& h) { return !h.IsRunning(); });
  sequences_.push_back(SequenceRunner::Run(std::move(sequence)));
}

engine::Object& ScreenManager::ParentObject(ViewParent parent) const {
  return parent == ViewParent::Screens ? *root_.ScreensParent : *root_.PopupParent;
}

void ScreenManager::LogUnknown(const char* operation, const char* type, bool registered) {
  engine::Log::Error(std::string("ScreenManager.") + operation + ": " + type +
                     (registered ? " was registered with another payload" : " is not registered"));
}

std::optional<std::type_index> ScreenManager::TopOfStack() const {
  if (_previousStack.empty()) return std::nullopt;
  return _previousStack.back().type;
}

void ScreenManager::StartShow(std::type_index type, engine::Object& view, bool fade, std::function<void()> postShow) {
  // Must come before the assignments below: the sequence copies the old _currentScreenView as the
  // one to switch off. Assigned first, old and new would be the same and the old screen would stay
  // on.
  Run(ShowSequence(root_.FadeInOUt, Duration, _currentScreenView, _popupView, &view, fade, std::move(postShow)));
  view.SetAsLastSibling();
  _currentScreenType = type;
  _currentScreenView = &view;
}

void ScreenManager::Back() {
  if (engine::Object* popup = _popupView.Get()) {
    // Fetched before ClosePopup, which empties the slot. OnClosedByBack then runs with the slot
    // free, so a popup it opens is kept.
    ScreenViewBase* view = popup->GetComponent<ScreenViewBase>();
    ClosePopup();
    if (view) view->OnClosedByBack();
    return;
  }
  if (_previousStack.empty()) return;
  // A copy: the action may show another screen, which changes the stack.
  const std::function<void()> back = _previousStack.back().back;
  if (back) back();
}

void ScreenManager::ShowPrevious() {
  // One entry to drop and one to show: with A, B on the stack, B is popped and A is shown without
  // being pushed again.
  if (_previousStack.size() < 2) return;
  _previousStack.pop_back();
  const StackEntry top = _previousStack.back();
  engine::Object* view = top.view.Get();
  if (!view) return;
  StartShow(top.type, *view, true, nullptr);
  // Unlike in Show, PreShow follows StartShow, so the view is already the current screen when it
  // is filled.
  if (top.preShow) top.preShow();
}

void ScreenManager::Refresh() {
  if (_previousStack.empty()) return;
  const StackEntry& top = _previousStack.back();
  // The sequence takes copies of both actions, so it does not depend on the entry staying in the
  // stack.
  Run(RefreshSequence(top.preShow, top.postShow));
}

void ScreenManager::ClosePopup() {
  if (engine::Object* popup = _popupView.Get()) popup->SetActive(false);
  // Also clears a slot whose object is gone. The popup is not told; only Back calls
  // OnClosedByBack.
  _popupView.Reset();
}

void ScreenManager::FadeIn(Action action) {
  Run(FadeInSequence(root_.FadeInOUt, Duration, std::move(action)));
}

void ScreenManager::FadeOut(Action action) {
  Run(FadeOutSequence(root_.FadeInOUt, Duration, std::move(action)));
}

}  // namespace freerun::ui
