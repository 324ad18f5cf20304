#pragma once
// A device identifier set by the test; a fixed one unless told otherwise, empty to act out a failure.

#include <utility>

#include "engine/devices/device_id.h"

namespace freerun::engine {

class HeadlessDeviceId final : public DeviceId {
 public:
  std::string Identifier() const override { return identifier_; }
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

 private:
  std::string identifier_ = "headless-device";
};

}  // namespace freerun::engine
