#pragma once
// The system browser.

#include <string>
#include <string_view>

namespace freerun::engine {

class Browser {
 public:
  virtual ~Browser() = default;

  // Opens a web address (http or https) in the system browser. Any other address (a local file, a
  // script, another scheme) is refused with a logged warning and false; the back end never sees it.
  bool OpenURL(std::string_view url);

 protected:
  // Receives only addresses that passed the check. False when the system could not open it.
  virtual bool OpenWebAddress(const std::string& url) = 0;
};

}  // namespace freerun::engine
