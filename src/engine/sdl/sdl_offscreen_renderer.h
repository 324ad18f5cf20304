#pragma once
// Draws into a surface in memory with SDL's software renderer: no window and no display needed, so tests,
// the screenshot tool and the drawing benchmark use the game's own drawing anywhere.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/sdl_renderer.h"

namespace freerun::engine {

// One pixel of the surface, 0..255 per channel.
struct Pixel {
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  Uint8 a = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class SdlOffscreenRenderer final : public SdlRenderer {
 public:
  // A `size` surface; none, with `error` set, when SDL cannot make one (a size below 1 or too large).
  static std::unique_ptr<SdlOffscreenRenderer> Create(ViewportSize size, std::string& error);
  ~SdlOffscreenRenderer() override;

  // The last frame's pixel at (x, y) from the top left; none outside the surface.
  std::optional<Pixel> PixelAt(int x, int y) const;
  // Writes the last frame as a PNG; false, with `error` set, when it cannot.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, ViewportSize size);

  SDL_Surface* surface_;
  SDL_Renderer* software_;
};

}  // namespace freerun::engine
