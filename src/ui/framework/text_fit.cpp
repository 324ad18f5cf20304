#include "ui/framework/text_fit.h"

#include <algorithm>

#include "engine/devices/renderer.h"

namespace freerun::uikit {

namespace {

// Float pixels from sums of whole ones: a hair of slack so that a text exactly as wide as its box fits.
constexpr float kSlack = 0.01f;

// `text` with the spaces at which its lines break turned into line breaks: each line of a paragraph takes as
// many words as fit `width`, and at least one.
std::string Wrap(engine::Renderer& measure, const std::string& font, int size, std::string_view text, float width) {
  std::string lines(text);
  const std::string_view all(lines);
  std::size_t lineStart = 0;
  while (lineStart <= lines.size()) {
    const std::size_t paragraphEnd = std::min(lines.find('\n', lineStart), lines.size());
    // The space that ends the longest part of the line known to fit, if any.
    std::size_t fitEnd = std::string::npos;
    std::size_t next = lineStart;
    while (true) {
      const std::size_t end = std::min(lines.find(' ', next), paragraphEnd);
      const bool fits = measure.MeasureLine(font, size, all.substr(lineStart, end - lineStart)).width <= width + kSlack;
      if (!fits && fitEnd != std::string::npos) {
        lines[fitEnd] = '\n';
        lineStart = fitEnd + 1;
        break;
      }
      if (end == paragraphEnd) {
        lineStart = paragraphEnd + 1;
        break;
      }
      if (!fits) {
        // A first word wider than the line keeps a line of its own.
        lines[end] = '\n';
        lineStart = end + 1;
        break;
      }
      fitEnd = end;
      next = end + 1;
    }
  }
  return lines;
}

}  // namespace

FittedText FitText(engine::Renderer& measure, const TextFitRequest& request) {
  const int largest = std::max(1, request.largestSize);
  const int least = std::clamp(request.leastSize, 1, largest);
  FittedText fitted;
  for (int size = largest; size >= least; --size) {
    fitted.text = request.wrap ? Wrap(measure, request.font, size, request.text, request.boxWidth)
                               : std::string(request.text);
    const engine::TextExtent block = measure.MeasureBlock(request.font, size, fitted.text);
    fitted.size = size;
    fitted.width = block.width;
    fitted.height = block.height;
    fitted.fits = block.width <= request.boxWidth + kSlack && block.height <= request.boxHeight + kSlack;
    if (fitted.fits) break;
  }
  return fitted;
}

}  // namespace freerun::uikit
