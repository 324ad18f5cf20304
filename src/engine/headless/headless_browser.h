#pragma once
// A browser that keeps the addresses it was asked to open.

#include <string>
#include <vector>

#include "engine/devices/browser.h"

namespace freerun::engine {

class HeadlessBrowser final : public Browser {
 public:
  // Only addresses that passed the web-address check.
  const std::vector<std::string>& Opened() const { return opened_; }

 protected:
  bool OpenWebAddress(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace freerun::engine
