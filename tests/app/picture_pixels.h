#pragma once
// Counting the pixels of a colour in a box of a picture, for tests that look at what a program drew.

#include <SDL.h>

#include <algorithm>
#include <functional>

namespace freerun::tools_test {

// The pixels of `picture` inside `box` (clipped to the picture) whose colour, as red, green, blue and alpha
// bytes, `match` takes.
inline int CountPixels(SDL_Surface* picture, SDL_Rect box, const std::function<bool(const Uint8* rgba)>& match) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return -1;
  int count = 0;
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, rgba->h); ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, rgba->w); ++x) count += match(row + 4 * x);
  }
  SDL_FreeSurface(rgba);
  return count;
}

}  // namespace freerun::tools_test
