#pragma once
// The native alert dialog: a title, a message and one or two buttons.

#include <functional>
#include <string>

namespace freerun::engine {

struct AlertRequest {
  std::string title;
  std::string message;
  std::string firstButton;   ///< the confirming button, always shown
  std::string secondButton;  ///< empty for a one-button alert
};

enum class AlertAnswer {
  FirstButton,
  SecondButton,
  Dismissed,  ///< closed without a button (window closed, back key)
};

using AlertCallback = std::function<void(AlertAnswer)>;

class Alert {
 public:
  virtual ~Alert() = default;

  // Shows the alert; `onAnswer` is called once with the player's choice. It may be called before Show
  // returns (a blocking dialog) or later.
  virtual void Show(AlertRequest request, AlertCallback onAnswer) = 0;
};

}  // namespace freerun::engine
