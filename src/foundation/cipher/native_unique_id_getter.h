#pragma once
// The device identifier, asked of the platform once per run.

#include <functional>
#include <optional>
#include <string>

namespace freerun {

class NativeUniqueIDGetter {
 public:
  // Answers the device identifier or throws when the platform cannot give one.
  using Provider = std::function<std::string()>;

  // The identifier, fetched on first use and kept for the run. When the provider throws, the answer
  // is "exception" and the error is logged once. Main thread only.
  static const std::string& AndroidID();

  // Replaces the provider (the device back end installs its own) and forgets the kept answer.
  // An empty provider restores the default, which reads /etc/machine-id.
  static void SetProvider(Provider provider);

 private:
  static Provider provider_;
  static std::optional<std::string> androidID_;
};

}  // namespace freerun
