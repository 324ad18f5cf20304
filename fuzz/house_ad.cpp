// What the house-ad host sends: arbitrary bytes as the banner's description and as its picture's header. A
// description either parses or is refused with a reason; a header gives a size within int or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/devices/image.h"
#include "ui/screens/house_ad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<freerun::ui::HouseAdConfig> config =
      freerun::ui::HouseAdConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!config && error.empty()) std::abort();  // a refusal always says why
  if (config) (void)config->Equals(*config);

  if (const auto header = freerun::engine::ReadImageHeader(std::span<const uint8_t>(data, size))) {
    if (header->width < 0 || header->height < 0) std::abort();
  }
  return 0;
}
