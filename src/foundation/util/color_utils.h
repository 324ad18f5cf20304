#pragma once
// Colours from the hexadecimal text of level content.

#include <string_view>

namespace freerun {

// A colour with channels from 0 to 1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  bool operator==(const Color&) const = default;
};

class ColorUtils {
 public:
  // Every "#" is removed; 6 characters give RRGGBB with alpha = opacity x 255 truncated to its low 8 bits,
  // 8 characters RRGGBBAA (the alpha overriding the opacity); any other length gives opaque black. Content must
  // not stop the game, so 6 or 8 characters that are not all hexadecimal digits also give opaque black, with a
  // warning naming the text.
  static Color FromHex(std::string_view color, float opacity);
};

}  // namespace freerun
