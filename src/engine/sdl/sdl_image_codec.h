#pragma once
// Pictures decoded and encoded through SDL2_image: PNG and JPEG in, PNG out. Needs no display.

#include "engine/devices/image.h"
#include "engine/sdl/sdl_renderer.h"

namespace freerun::engine {

class SdlImageCodec final : public ImageCodec {
 public:
  std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                   std::string& error) const override;
  std::optional<std::vector<std::uint8_t>> EncodePng(const PixelImage& image, std::string& error) const override;

 private:
  SdlMediaLibraries libraries_;
};

}  // namespace freerun::engine
