/*
 * Feeds hex texts and an opacity to ColorUtils::FromHex and compares the colours exactly. A text
 * of the wrong length quietly gives opaque black, while one of the right length with a character
 * that is no hex digit gives the same black plus a warning.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/util/color_utils.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(ColorFromHex, TableOfTexts) {
  struct Case {
    const char* text;
    float opacity;
    Color expected;
  };
  const Color black{0, 0, 0, 1};
  // Six digits take their alpha from the opacity: 0.5 times 255 is 127.5, cut to 127. With eight
  // digits the last two are the alpha and the opacity is ignored, so "80" gives 128. Black from a
  // bad length has alpha 1, even at opacity 0.2.
  const Case cases[] = {
      {"#FF0000", 0.5f, {1, 0, 0, 127 / 255.0f}},
      {"FF000080", 1.0f, {1, 0, 0, 128 / 255.0f}},
      {"F00", 0.2f, black},
      {"", 0.2f, black},
      {"#ff8000", 1.0f, {1, 128 / 255.0f, 0, 1}},
      {"##00#ff00", 1.0f, {0, 1, 0, 1}},             // every "#" goes
      {"0000FF", 0.0f, {0, 0, 1, 0}},
      {"0000FF", 2.0f, {0, 0, 1, 254 / 255.0f}},      // 510 keeps its low 8 bits
      {"0000FF", -0.5f, {0, 0, 1, 129 / 255.0f}},     // -127 as a byte
      {"0000FF", 0.999f, {0, 0, 1, 254 / 255.0f}},    // truncated, not rounded
      {"#0000FF00", 1.0f, {0, 0, 1, 0}},
      {"0123456789", 1.0f, black},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(ColorUtils::FromHex(c.text, c.opacity), c.expected) << c.text << " at " << c.opacity;
    EXPECT_EQ(capture.Warnings(), 0) << c.text;
  }
}

TEST(ColorFromHex, NonHexDigitsGiveBlackWithAWarning) {
  // All have six characters once "#" is gone, so they pass the length check. Signs and blanks are
  // included because common number parsers accept them.
  for (const char* text : {"GG0000", "#12345z", "+1+2+3", " 12345"}) {
    LogCapture capture;
    EXPECT_EQ(ColorUtils::FromHex(text, 0.5f), (Color{0, 0, 0, 1})) << text;
    EXPECT_EQ(capture.Count(LogLevel::Warning, text), 1) << text;
  }
}

}  // namespace
}  // namespace freerun
