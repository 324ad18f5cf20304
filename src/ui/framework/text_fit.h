#pragma once
// Fitting a text into a box with the renderer's own measures: the text is set at the largest size, and then a
// pixel smaller each time, until its lines fit the box's width and height or the least size is reached. Lines
// break only where the text has a line break or, when wrapping, at a space between words (the space gives its
// place to the line break, so the fitted text is the text with some spaces turned into line breaks); a word
// is never broken, so a word wider than the box makes the text smaller.

#include <string>
#include <string_view>

namespace freerun::engine {
class Renderer;
}

namespace freerun::uikit {

struct TextFitRequest {
  std::string_view text;  ///< UTF-8
  std::string font;
  int largestSize = 16;  ///< pixels
  int leastSize = 16;    ///< pixels; at most largestSize
  float boxWidth = 0;    ///< pixels
  float boxHeight = 0;   ///< pixels
  bool wrap = true;      ///< lines may break between words
};

struct FittedText {
  std::string text;   ///< the lines, joined by line breaks
  int size = 0;       ///< pixels
  float width = 0;    ///< pixels, the widest line
  float height = 0;   ///< pixels, the whole block
  bool fits = false;  ///< false: even at the least size the block is larger than the box (it is given at that size)
};

FittedText FitText(engine::Renderer& measure, const TextFitRequest& request);

}  // namespace freerun::uikit
