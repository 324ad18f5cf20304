#pragma once
// What the ad handlers and the ad policy ask of the sound service and the interface: pausing all sound
// while an ad shows, the full-screen input blocker, the alert and boost popups, and translated texts. The
// application implements it over the sound service, the blocker, the screen manager and localization.

#include <functional>
#include <string>
#include <string_view>

namespace freerun {

// The texts of the interface's alert popup (already translated).
struct AlertPopupRequest {
  std::string title;
  std::string message;
  std::string okText;
  std::string cancelText;
};

enum class BoostDialogType { BOOST, AFTER_BOOST };

class AdPresentation {
 public:
  virtual ~AdPresentation() = default;

  virtual void PauseAllSound() = 0;
  virtual void ResumeAllSound() = 0;
  virtual void ShowBlocker() = 0;
  virtual void RemoveBlocker() = 0;

  // The popups answer through `onResult` (true: OK) and stay open: the caller closes them.
  virtual void ShowAlertPopup(const AlertPopupRequest& request, std::function<void(bool)> onResult) = 0;
  virtual void ShowBoostPopup(BoostDialogType type, std::function<void(bool)> onResult) = 0;
  virtual void ClosePopup() = 0;

  // The text of `key` in the current language.
  virtual std::string Translate(std::string_view key) const = 0;
};

}  // namespace freerun
