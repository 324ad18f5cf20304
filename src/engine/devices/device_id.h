#pragma once
// A stable identifier of this device (the same on every run).

#include <string>

namespace freerun::engine {

class DeviceId {
 public:
  virtual ~DeviceId() = default;

  // Empty when the platform cannot give one; callers fall back on their own.
  virtual std::string Identifier() const = 0;
};

}  // namespace freerun::engine
