/*
 * Gives the shared SDL drawing code a memory surface to draw on and reads the result back. Create
 * makes the surface, then a software renderer bound to it, and passes both to an object that owns
 * them. PixelAt and SavePng read that surface directly, so they show what the last presented frame
 * left there.
 */
#include "engine/sdl/sdl_offscreen_renderer.h"

#include <SDL_image.h>

namespace freerun::engine {

namespace {
// Bounds the surface's memory (16384 x 16384 RGBA is 1 GiB already).
constexpr int kMaxSide = 16384;
}  // namespace

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::Create(ViewportSize size, std::string& error) {
  if (size.width < 1 || size.height < 1 || size.width > kMaxSide || size.height > kMaxSide) {
    error = "offscreen size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
            " is out of range (1 to " + std::to_string(kMaxSide) + " each way)";
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    // No object owns the surface yet, so this path has to free it.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<SdlOffscreenRenderer>(new SdlOffscreenRenderer(surface, renderer, size));
}

SdlOffscreenRenderer::SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, ViewportSize size)
    : SdlRenderer(renderer, size), surface_(surface), software_(renderer) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
  // The order matters: cached textures belong to the renderer, and the renderer draws into the
  // surface. The base destructor releases again afterwards but finds its caches empty.
  ReleaseResources();
  SDL_DestroyRenderer(software_);
  SDL_FreeSurface(surface_);
}

std::optional<Pixel> SdlOffscreenRenderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return std::nullopt;
  // Rows are `pitch` bytes apart, which can be more than width * 4.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + x * 4, sizeof value);
  Pixel pixel;
  SDL_GetRGBA(value, surface_->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
  return pixel;
}

bool SdlOffscreenRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace freerun::engine
