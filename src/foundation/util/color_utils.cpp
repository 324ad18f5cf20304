/*
 * Turns hexadecimal colour text into channel values. FromHex strips the marks, checks the length,
 * decodes digit pairs through HexDigit into four bytes and scales them; text it cannot use becomes
 * opaque black.
 */
#include "foundation/util/color_utils.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log.h"

namespace freerun {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// opacity x 255 truncated toward zero, reduced to its low 8 bits (a non-finite opacity gives 0).
std::uint8_t OpacityByte(float opacity) {
  const double scaled = std::trunc(static_cast<double>(opacity) * 255.0);
  if (!std::isfinite(scaled)) return 0;
  double low = std::fmod(scaled, 256.0);
  // fmod keeps the sign of its input, so negatives are shifted up: opacity -1 gives -255, then 1.
  // Opacity 2 gives 510, then 254.
  if (low < 0) low += 256.0;
  return static_cast<std::uint8_t>(low);
}

}  // namespace

Color ColorUtils::FromHex(std::string_view color, float opacity) {
  std::string digits;
  for (char c : color) {
    if (c != '#') digits += c;
  }
  const Color black{0.0f, 0.0f, 0.0f, 1.0f};
  if (digits.size() != 6 && digits.size() != 8) return black;

  // Alpha starts from the opacity and is replaced only by a fourth pair: "#FF8000" at 0.5 gives
  // bytes 255, 128, 0, 127.
  std::array<std::uint8_t, 4> bytes{0, 0, 0, OpacityByte(opacity)};
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]);
    const int low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) {
      engine::Log::Warning("[ColorUtils]: \"" + std::string(color) + "\" is not a hexadecimal colour; black is used");
      return black;
    }
    bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

}  // namespace freerun
