#pragma once
// What the ad handlers and the ad policy ask of the interface, over the sound service, the input blocker,
// the screen manager and localization.

#include <functional>

#include "shell/ads/ad_presentation.h"

namespace freerun::ui {

class ScreenManager;

class InterfaceAdPresentation final : public AdPresentation {
 public:
  // `screens` must outlive this.
  explicit InterfaceAdPresentation(ScreenManager& screens) : screens_([&screens] { return &screens; }) {}
  // The screen manager as it is when a popup is asked for: the ad stack is made before the interface. Without
  // one an alert is answered "no" at once (and logged), and closing does nothing.
  explicit InterfaceAdPresentation(std::function<ScreenManager*()> screens) : screens_(std::move(screens)) {}

  void PauseAllSound() override;
  void ResumeAllSound() override;
  void ShowBlocker() override;
  void RemoveBlocker() override;
  void ShowAlertPopup(const AlertPopupRequest& request, std::function<void(bool)> onResult) override;
  void ShowBoostPopup(BoostDialogType type, std::function<void(bool)> onResult) override;
  void ClosePopup() override;
  std::string Translate(std::string_view key) const override;

 private:
  std::function<ScreenManager*()> screens_;
};

}  // namespace freerun::ui
