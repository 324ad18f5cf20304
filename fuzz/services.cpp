// Arbitrary bytes as the services' settings "Services.json". Parsing never throws: a bad file or member is
// logged and keeps its default. A crash or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "shell/analytics/service_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (freerun::engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const freerun::ServiceSettings settings = freerun::ServiceSettings::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size), freerun::ServiceSettings::kFileName);
  (void)settings.IsMainApplication();
  return 0;
}
