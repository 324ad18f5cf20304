/*
 * Converts tick counts to time text and back. Formatting peels days, hours, minutes, seconds and
 * the fraction off an unsigned magnitude; parsing walks the text from the left, each ReadNumber
 * call cutting off the field it has read, then checks the ranges and sums the fields.
 */
#include "shell/save/time_span.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace freerun {

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

// Reads digits up to `stop` (or the end); false for none or a non-digit.
bool ReadNumber(std::string_view& text, char stop, std::int64_t& value) {
  // A missing `stop` is no failure here: all the text becomes the number and `text` ends empty, so
  // the next call fails on empty digits. In "05:06" the minutes take 06 and the seconds then fail.
  const std::size_t end = stop ? text.find(stop) : std::string_view::npos;
  const std::string_view digits = text.substr(0, end);
  // Ten digits are at most 9999999999, which fits std::int64_t, so the result of from_chars below
  // needs no check.
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return true;
}

}  // namespace

std::string FormatTimeSpan(std::int64_t ticks) {
  // The magnitude as unsigned, so the most negative value has one too.
  std::uint64_t rest = static_cast<std::uint64_t>(ticks);
  if (ticks < 0) rest = 0 - rest;
  // For 900610000000 ticks, days is 1 and 36610000000 stay in rest, giving "1.01:01:01".
  const unsigned long long days = rest / kTicksPerDay;
  rest %= kTicksPerDay;
  char dayText[24] = "";
  if (days > 0) std::snprintf(dayText, sizeof dayText, "%llu.", days);
  char fractionText[16] = "";
  if (const unsigned fraction = static_cast<unsigned>(rest % kTicksPerSecond); fraction != 0) {
    std::snprintf(fractionText, sizeof fractionText, ".%07u", fraction);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s%s%02u:%02u:%02u%s", ticks < 0 ? "-" : "", dayText,
                static_cast<unsigned>(rest / kTicksPerHour), static_cast<unsigned>(rest / kTicksPerMinute % 60),
                static_cast<unsigned>(rest / kTicksPerSecond % 60), fractionText);
  return text;
}

std::optional<std::int64_t> ParseTimeSpan(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  std::int64_t days = 0;
  const std::size_t dot = text.find('.');
  const std::size_t colon = text.find(':');
  // A dot before the first colon ends the days, as in "1.02:03:04"; in "00:01:05.123" it comes
  // later and starts the fraction.
  if (dot != std::string_view::npos && dot < colon && !ReadNumber(text, '.', days)) return std::nullopt;
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  if (!ReadNumber(text, ':', hours) || !ReadNumber(text, ':', minutes)) return std::nullopt;
  const std::size_t point = text.find('.');
  const std::string_view fractionText = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  text = text.substr(0, point);
  if (!ReadNumber(text, 0, seconds)) return std::nullopt;
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  // The bound is 10675198 days, one below the whole days that fit, which leaves room for the time
  // of day in the sum.
  if (days > std::numeric_limits<std::int64_t>::max() / kTicksPerDay - 1) return std::nullopt;
  std::int64_t fraction = 0;
  if (point != std::string_view::npos) {
    if (fractionText.empty() || fractionText.size() > 7) return std::nullopt;
    for (char c : fractionText) {
      if (c < '0' || c > '9') return std::nullopt;
      fraction = fraction * 10 + (c - '0');
    }
    // Missing digits count as zeros: "123" gives 123, then four rounds make 1230000 ticks, or
    // 0.123 seconds.
    for (std::size_t i = fractionText.size(); i < 7; ++i) fraction *= 10;
  }
  const std::int64_t ticks =
      days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond + fraction;
  return negative ? -ticks : ticks;
}

}  // namespace freerun
