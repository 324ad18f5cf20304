#pragma once
// What the ad handlers and the ad policy ask of the interface, over the sound service, the input blocker,
// the screen manager and localization.

#include "shell/ads/ad_presentation.h"

namespace freerun::ui {

class ScreenManager;

class InterfaceAdPresentation final : public AdPresentation {
 public:
  // `screens` must outlive this.
  explicit InterfaceAdPresentation(ScreenManager& screens) : screens_(screens) {}

  void PauseAllSound() override;
  void ResumeAllSound() override;
  void ShowBlocker() override;
  void RemoveBlocker() override;
  void ShowAlertPopup(const AlertPopupRequest& request, std::function<void(bool)> onResult) override;
  void ShowBoostPopup(BoostDialogType type, std::function<void(bool)> onResult) override;
  void ClosePopup() override;
  std::string Translate(std::string_view key) const override;

 private:
  ScreenManager& screens_;
};

}  // namespace freerun::ui
