#pragma once
// Shows the screens and popups by model type. Every pair is built once, when the manager is made, and kept:
// views are only switched on and off. One full screen is shown at a time, with an optional fade through the
// full-screen image (Duration seconds of real time each way); a back stack of shown screens answers the
// device back key; one popup slot holds the popup opened last.
//
// - Show: PreShow at once; the switch (the open popup hidden but left in the slot, the new view on, the old
//   one off) at once or, with a fade, once the screen is covered; PostShow a frame later; then the fade
//   uncovers. Without `stack` the back stack is emptied first; the shown screen is then pushed with its
//   payload, which ShowPrevious and Refresh replay. Showing the screen that is already current leaves it on.
// - Back: closes the popup in the slot, else runs the Back of the screen on top of the stack (not popped);
//   with an empty stack it does nothing.
// - ShowPrevious: pops the top and shows the new top again with a fade and its first payload (PreShow, no
//   PostShow); with fewer than two entries it does nothing.
// - Popup: PreShow, then on and into the slot; a popup already open stays visible. No fade, no stack entry.
//
// A type that is not registered, or a payload other than the one its pair was registered with, is logged as
// an error and changes nothing.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/payloads.h"
#include "ui/framework/screen.h"

namespace freerun::ui {

class UiRoot;

enum class ViewParent { Screens, Popups };

// Makes a view's object under `parent` from its template, carrying the view component.
using ViewTemplate = std::function<engine::Object&(engine::Object& parent)>;

class ScreenManager {
 public:
  static constexpr float kDefaultDuration = 0.4f;
  // Registers the pairs, in order (their order is the initial drawing order within each parent).
  using Registrar = std::function<void(ScreenManager&)>;

  ScreenManager(UiRoot& root, const Registrar& registrar);
  // Stops the sequences it started and destroys its views, so that nothing runs on a manager that is gone.
  ~ScreenManager();
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // Makes the model and its view from `view` and keeps them. A template whose object lacks the view component
  // of this model and payload is logged and the pair is left out.
  template <class TScreen, class TPayload>
  void Register(ViewParent parent, const ViewTemplate& view);

  template <class TScreen, class TPayload>
  void Show(TPayload payload, bool fade, bool stack);
  template <class TScreen>
  void Show(bool fade, bool stack) {
    Show<TScreen, CommonPayloadData>(CommonPayloadData{}, fade, stack);
  }

  void Back();
  void ShowPrevious();
  // Re-runs PreShow and, a frame later, PostShow of the top entry.
  void Refresh();

  template <class TScreen, class TPayload>
  TScreen* Popup(TPayload payload);
  template <class TScreen>
  TScreen* Popup() {
    return Popup<TScreen, CommonPayloadData>(CommonPayloadData{});
  }
  void ClosePopup();
  // Opens the coming-soon popup with its Yes button set to close it (no PreShow).
  void CommingSoon();

  // One fade to covered / to uncovered on the SequenceRunner, then `action` (may be empty).
  void FadeIn(Action action);
  void FadeOut(Action action);
  void ClearStack() { _previousStack.clear(); }

  // --- For the views and tests
  template <class TScreen>
  TScreen* Model() const;
  template <class TScreen, class TPayload>
  ScreenView<TScreen, TPayload>* View() const;
  // The view object of a registered model type; null when not registered.
  template <class TScreen>
  engine::Object* ViewObject() const;
  engine::Object* PopupSlot() const { return _popupView.Get(); }
  engine::Object* CurrentScreenView() const { return _currentScreenView.Get(); }
  std::size_t StackSize() const { return _previousStack.size(); }
  // The model type on top of the back stack; none when it is empty.
  std::optional<std::type_index> TopOfStack() const;
  UiRoot& Root() const { return root_; }

  float Duration = kDefaultDuration;

 private:
  struct RecordBase {
    virtual ~RecordBase() = default;
    std::type_index payload = typeid(void);
    engine::Ref<engine::Object> object;
    ui::Screen* model = nullptr;
    ScreenViewBase* viewBase = nullptr;
  };
  // The model and its view, typed.
  template <class TScreen, class TPayload>
  struct CacheRecord : RecordBase {
    std::unique_ptr<TScreen> screen;
    ScreenView<TScreen, TPayload>* view = nullptr;
  };
  struct StackEntry {
    std::type_index type;
    engine::Ref<engine::Object> view;
    std::function<void()> preShow;
    std::function<void()> postShow;
    std::function<void()> back;
  };

  template <class TScreen, class TPayload>
  CacheRecord<TScreen, TPayload>* Find(const char* operation) const;
  engine::Object& ParentObject(ViewParent parent) const;
  // The untyped start of the show sequence.
  void StartShow(std::type_index type, engine::Object& view, bool fade, std::function<void()> postShow);
  static void LogUnknown(const char* operation, const char* type, bool registered);
  // Starts `sequence` on the SequenceRunner and keeps its handle.
  void Run(engine::Sequence sequence);

  UiRoot& root_;
  std::map<std::type_index, std::unique_ptr<RecordBase>> _screens;
  std::optional<std::type_index> _currentScreenType;
  engine::Ref<engine::Object> _currentScreenView;
  std::vector<StackEntry> _previousStack;
  engine::Ref<engine::Object> _popupView;
  std::vector<engine::SequenceHandle> sequences_;
};

// --- Templates -----------------------------------------------------------------------------------------

template <class TScreen, class TPayload>
void ScreenManager::Register(ViewParent parent, const ViewTemplate& view) {
  // A pair registered again replaces the earlier one, view and all (tests put stand-ins over real pairs), so no
  // view is left behind bound to a model that is gone.
  if (const auto old = _screens.find(typeid(TScreen)); old != _screens.end()) {
    if (engine::Object* earlier = old->second->object.Get()) earlier->DestroyImmediate();
    _screens.erase(old);
  }
  auto record = std::make_unique<CacheRecord<TScreen, TPayload>>();
  record->screen = std::make_unique<TScreen>(*this);
  engine::Object& object = view(ParentObject(parent));
  object.SetName(TScreen::kViewPath);
  record->view = object.GetComponent<ScreenView<TScreen, TPayload>>();
  if (!record->view) {
    engine::Log::Error(std::string("ScreenManager: the view template \"") + TScreen::kViewPath +
                       "\" has no view of its model; the pair is left out");
    object.DestroyImmediate();
    return;
  }
  object.SetActive(false);
  record->view->Init(*record->screen);
  record->payload = typeid(TPayload);
  record->object = &object;
  record->model = record->screen.get();
  record->viewBase = record->view;
  _screens[typeid(TScreen)] = std::move(record);
}

template <class TScreen, class TPayload>
ScreenManager::CacheRecord<TScreen, TPayload>* ScreenManager::Find(const char* operation) const {
  const auto it = _screens.find(typeid(TScreen));
  if (it == _screens.end() || it->second->payload != typeid(TPayload) || !it->second->object) {
    LogUnknown(operation, TScreen::kViewPath, it != _screens.end());
    return nullptr;
  }
  return static_cast<CacheRecord<TScreen, TPayload>*>(it->second.get());
}

template <class TScreen, class TPayload>
void ScreenManager::Show(TPayload payload, bool fade, bool stack) {
  CacheRecord<TScreen, TPayload>* record = Find<TScreen, TPayload>("Show");
  if (!record) return;
  if (!stack) _previousStack.clear();
  const auto shown = std::make_shared<const TPayload>(std::move(payload));
  const engine::Ref<engine::Component> viewRef(record->view);
  ScreenView<TScreen, TPayload>* view = record->view;
  // The actions reach the view through a Ref, so that a stack entry outliving its view does nothing.
  const auto withView = [viewRef, view](auto&& call) {
    return [viewRef, view, call] {
      if (viewRef) call(*view);
    };
  };
  view->PreShow(*shown);
  std::function<void()> postShow = withView([shown](auto& v) { v.PostShow(*shown); });
  StartShow(typeid(TScreen), *record->object.Get(), fade, postShow);
  _previousStack.push_back({typeid(TScreen), record->object, withView([shown](auto& v) { v.PreShow(*shown); }),
                            postShow, withView([](auto& v) { v.Back(); })});
}

template <class TScreen, class TPayload>
TScreen* ScreenManager::Popup(TPayload payload) {
  CacheRecord<TScreen, TPayload>* record = Find<TScreen, TPayload>("Popup");
  if (!record) return nullptr;
  record->view->PreShow(payload);
  engine::Object* object = record->object.Get();
  object->SetActive(true);
  _popupView = object;
  return record->screen.get();
}

template <class TScreen>
TScreen* ScreenManager::Model() const {
  const auto it = _screens.find(typeid(TScreen));
  return it == _screens.end() ? nullptr : static_cast<TScreen*>(it->second->model);
}

template <class TScreen, class TPayload>
ScreenView<TScreen, TPayload>* ScreenManager::View() const {
  const auto it = _screens.find(typeid(TScreen));
  if (it == _screens.end() || it->second->payload != typeid(TPayload)) return nullptr;
  return static_cast<CacheRecord<TScreen, TPayload>*>(it->second.get())->view;
}

template <class TScreen>
engine::Object* ScreenManager::ViewObject() const {
  const auto it = _screens.find(typeid(TScreen));
  return it == _screens.end() ? nullptr : it->second->object.Get();
}

}  // namespace freerun::ui
