#pragma once
// Track times as the save writes them: 100-nanosecond ticks shown as "[-][d.]hh:mm:ss[.fffffff]", e.g.
// "00:01:05.1230000" for one minute and 5.123 seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace freerun {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;

// The fraction is written only when it is not zero, always with seven digits.
std::string FormatTimeSpan(std::int64_t ticks);
// Nothing for text of another form, or hours above 23, minutes or seconds above 59.
std::optional<std::int64_t> ParseTimeSpan(std::string_view text);

}  // namespace freerun
