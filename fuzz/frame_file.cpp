// Feeds arbitrary bytes to the frame-file decoder: it must refuse or decode, never crash or over-allocate.

#include <cstddef>
#include <cstdint>
#include <span>

#include "character/animation/animation_binary_parser.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    freerun::engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  auto frames = freerun::AnimationBinaryParser::Decode(std::span<const std::uint8_t>(data, size), "fuzz");
  if (frames) {
    std::size_t points = 0;
    for (const auto& frame : frames->Data()) points += frame.size();
    // Every decoded point came from 12 bytes of input.
    if (points * 12 > size) __builtin_trap();
  }
  return 0;
}
