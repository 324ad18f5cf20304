#pragma once
// Preferred languages set by the test; English unless told otherwise.

#include <utility>

#include "engine/devices/locale.h"

namespace freerun::engine {

class HeadlessLocale final : public Locale {
 public:
  std::vector<std::string> PreferredLanguages() const override { return languages_; }
  void SetPreferredLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }

 private:
  std::vector<std::string> languages_{"en"};
};

}  // namespace freerun::engine
