#pragma once
// Pictures made at run time (a downloaded banner): decoded pixels, the codec that turns file bytes into them
// and back into PNG, and a look at a file's header that tells its size before anything is decoded, so that a
// small file announcing a huge picture is refused before it can take the memory.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace freerun::engine {

// Straight-alpha RGBA pixels, 4 bytes each, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

// The format and size that a PNG or JPEG file's header gives; none for anything else or a cut-off header.
std::optional<ImageHeader> ReadImageHeader(std::span<const std::uint8_t> bytes);

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // Decodes a PNG or JPEG picture no wider and no higher than `maxSide` pixels (checked on the header,
  // before decoding); none, with `error` set, for any other file.
  virtual std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                           std::string& error) const = 0;
  // The picture as a PNG file; none, with `error` set, when it cannot be encoded.
  virtual std::optional<std::vector<std::uint8_t>> EncodePng(const PixelImage& image, std::string& error) const = 0;
};

}  // namespace freerun::engine
