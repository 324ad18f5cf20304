/*
 * Turns PNG and JPEG bytes into packed RGBA pixels and such pixels back into PNG, wholly in
 * memory. Decoding judges the picture by its header before SDL2_image unpacks it, then copies the
 * converted surface row by row. Encoding wraps the caller's pixels in a surface and lets
 * SDL2_image write to a stream that appends to a vector. Both directions report failure through an
 * empty result and a message in `error`.
 */
#include "engine/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace freerun::engine {

namespace {

// An SDL stream that appends what is written to a vector (SDL2 has no growable memory stream).
struct VectorStream {
  // The stream keeps a bare pointer to `out`, so the vector must stay in place until the stream is
  // closed. Null when SDL cannot allocate the stream.
  static SDL_RWops* Open(std::vector<std::uint8_t>& out) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return nullptr;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &out;
    ops->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Bytes(self).size()); };
    // Only where the stream already is (its end) can be sought, as a writer asks its position.
    ops->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
      // With 120 bytes written, seeking to 120 from the start or by 0 from elsewhere gives 120;
      // any other target gives -1.
      const auto end = static_cast<Sint64>(Bytes(self).size());
      const Sint64 to = whence == RW_SEEK_SET ? offset : end + offset;
      return to == end ? end : -1;
    };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts in objects, not bytes: `size` * `count` bytes are appended and `count` is
    // returned.
    ops->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
      const auto* from = static_cast<const std::uint8_t*>(data);
      Bytes(self).insert(Bytes(self).end(), from, from + size * count);
      return count;
    };
    // Frees only the stream; the bytes stay with the vector's owner.
    ops->close = [](SDL_RWops* self) -> int {
      SDL_FreeRW(self);
      return 0;
    };
    return ops;
  }
  static std::vector<std::uint8_t>& Bytes(SDL_RWops* ops) {
    return *static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
  }
};

}  // namespace

std::optional<PixelImage> SdlImageCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                                std::string& error) const {
  const std::optional<ImageHeader> header = ReadImageHeader(bytes);
  if (!header) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  // Checked before decoding, so a small file that claims a huge picture costs no pixel memory.
  // With `maxSide` 4096, a 5000 x 10 picture is refused.
  if (header->width <= 0 || header->height <= 0 || header->width > maxSide || header->height > maxSide) {
    error = "the picture is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
            " pixels; at most " + std::to_string(maxSide) + " a side are read";
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL2_image close the stream, on failure too, so no path below frees it.
  SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  SDL_Surface* rgba = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (decoded) SDL_FreeSurface(decoded);
  // The decoder's own size must be the header's, or the header lied.
  if (!rgba || rgba->w != header->width || rgba->h != header->height) {
    error = std::string("the picture cannot be decoded: ") + (rgba ? "its size differs from its header" : IMG_GetError());
    if (rgba) SDL_FreeSurface(rgba);
    return std::nullopt;
  }
  PixelImage image{rgba->w, rgba->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded to `pitch` bytes while PixelImage rows are packed, hence one copy
    // per row.
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

std::optional<std::vector<std::uint8_t>> SdlImageCodec::EncodePng(const PixelImage& image, std::string& error) const {
  // The surface below reads width * height * 4 bytes straight from the vector, so a 2 x 2 picture
  // must hold exactly 16.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "the picture has no pixels to encode";
    return std::nullopt;
  }
  // SDL only reads the pixels here; the surface does not own them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  std::vector<std::uint8_t> png;
  SDL_RWops* stream = surface ? VectorStream::Open(png) : nullptr;
  // Saving closes the stream whether or not it succeeds; `png` then holds whatever was written and
  // is returned only on success.
  const bool saved = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!saved) {
    error = std::string("the picture cannot be encoded as PNG: ") + SDL_GetError();
    return std::nullopt;
  }
  return png;
}

}  // namespace freerun::engine
