#pragma once
// Screen and popup models and their views. Every screen and popup is a pair: a model derived from Screen,
// whose commands are model-side Buttons and Toggles with actions its constructor sets, and a view component
// (ScreenView<TScreen, TPayload>) on the engine object its view template makes, which fills its widgets in
// PreShow, runs follow-ups in PostShow, answers the back key in Back and forwards each widget press to the
// model's action as it is at the moment of the press.
//
// Each model type names its view template: `static constexpr const char* kViewPath`.

#include <string>

#include "engine/component.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/payloads.h"

namespace freerun::ui {

class ScreenManager;

class Screen {
 public:
  explicit Screen(ScreenManager& manager) : screenManager(manager) {}
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The manager that built it.
  ScreenManager& screenManager;
};

// A command of a model.
struct Button {
  Action PressedAction;
  Callback<std::string> PressedActionWithPayload;
};

struct Toggle {
  Callback<bool> PressedAction;
};

// What the manager needs of every view, whatever its model and payload.
class ScreenViewBase : public engine::Component {
 public:
  // The device back key while this screen is on top of the back stack.
  virtual void Back() {}
  // The device back key has just closed this popup. A popup that waits for an answer answers it here as
  // cancel, so that a flow waiting on it always ends.
  virtual void OnClosedByBack() {}
};

template <class TScreen, class TPayload>
class ScreenView : public ScreenViewBase {
 public:
  using Model = TScreen;
  using Payload = TPayload;

  // Called once, right after the view is made: connects the widgets to the model.
  virtual void Init(TScreen& screen) = 0;
  // Fills the view before it becomes visible.
  virtual void PreShow(const TPayload& /*payload*/) {}
  // Runs once the view is visible (one frame after it was switched on).
  virtual void PostShow(const TPayload& /*payload*/) {}
};

template <class TScreen>
using ScreenViewWithCommonPayload = ScreenView<TScreen, CommonPayloadData>;

template <class TScreen>
using ScreenViewWithAlertPayload = ScreenView<TScreen, AlertPayloadData>;

}  // namespace freerun::ui
