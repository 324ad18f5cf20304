#include "engine/devices/image.h"

namespace freerun::engine {

namespace {

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

int BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

std::optional<ImageHeader> PngHeader(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the first chunk, which must be IHDR: length, type, width, height.
  if (bytes.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < sizeof kSignature; ++i) {
    if (bytes[i] != kSignature[i]) return std::nullopt;
  }
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  // Beyond int, a picture is refused by any size limit anyway.
  constexpr std::uint32_t kLargest = 1u << 30;
  return ImageHeader{ImageFormat::Png, static_cast<int>(width > kLargest ? kLargest : width),
                     static_cast<int>(height > kLargest ? kLargest : height)};
}

// The size is in the first start-of-frame segment (SOF0 to SOF15 but for DHT, JPG and DAC); the segments
// before it are skipped by their lengths.
std::optional<ImageHeader> JpegHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xff) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end of image or scan data before any frame
    const int length = BigEndian16(bytes, at + 2);
    if (length < 2) return std::nullopt;
    const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (startOfFrame) {
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return ImageHeader{ImageFormat::Jpeg, BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
    }
    at += 2 + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> ReadImageHeader(std::span<const std::uint8_t> bytes) {
  if (std::optional<ImageHeader> png = PngHeader(bytes)) return png;
  return JpegHeader(bytes);
}

}  // namespace freerun::engine
