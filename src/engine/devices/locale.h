#pragma once
// The player's preferred languages, as the system reports them.

#include <string>
#include <vector>

namespace freerun::engine {

class Locale {
 public:
  virtual ~Locale() = default;

  // Most preferred first. Each entry is a lower-case ISO 639 language code, followed by "-" and the
  // upper-case country code when the system gives one ("en", "de", "zh-TW"). Empty when unknown.
  virtual std::vector<std::string> PreferredLanguages() const = 0;
};

}  // namespace freerun::engine
