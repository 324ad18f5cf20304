/*
 * Turns frame files into Provider objects. ParseFile looks in the cache, then fetches the bytes
 * and hands them to Decode, which walks them once from front to back with a ByteReader. Decode
 * signals damage with null after logging through Refuse; ParseFile replaces that null with an
 * empty set, so its callers get a Provider in every case.
 */
#include "character/animation/animation_binary_parser.h"

#include <bit>
#include <cstring>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace freerun {

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kFrameHeaderBytes = 1 + kCountBytes;
constexpr std::size_t kPointBytes = 12;

// Sequential little-endian reads over a byte span; the caller checks Remaining() before each read.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  std::size_t Remaining() const { return _bytes.size() - _pos; }
  void Skip(std::size_t n) { _pos += n; }
  // Builds the value from the highest byte down, so the result does not depend on the host's byte
  // order: bytes 01 02 00 00 give 513.
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | _bytes[_pos + static_cast<std::size_t>(i)];
    _pos += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _pos = 0;
};

void Refuse(std::string_view path, std::size_t fileSize, const std::string& why) {
  engine::Log::Error("Frame file \"" + std::string(path) + "\" (" + std::to_string(fileSize) +
                     " bytes) is damaged and gives no frames: " + why);
}

}  // namespace

std::shared_ptr<const Provider> AnimationBinaryParser::Decode(std::span<const std::uint8_t> bytes,
                                                              std::string_view path) {
  ByteReader in(bytes);
  if (in.Remaining() < kCountBytes) {
    Refuse(path, bytes.size(), "no room for the frame count (4 bytes needed)");
    return nullptr;
  }
  const std::int32_t frameCount = in.I32();
  // Tested while still signed: cast to size_t first, -1 would become a huge count.
  if (frameCount < 0) {
    Refuse(path, bytes.size(), "negative frame count " + std::to_string(frameCount));
    return nullptr;
  }
  const std::size_t frames = static_cast<std::size_t>(frameCount);
  // Dividing the bytes left avoids a product that could overflow. With 14 bytes left at most 2
  // frames fit, so a count of 3 is refused. This is a lower bound, as it counts headers without
  // points.
  if (frames > in.Remaining() / kFrameHeaderBytes) {
    Refuse(path, bytes.size(),
           "frame count " + std::to_string(frames) + " needs at least " + std::to_string(frames * kFrameHeaderBytes) +
               " bytes after the count, " + std::to_string(in.Remaining()) + " remain");
    return nullptr;
  }
  auto provider = std::make_shared<Provider>(frameCount);
  for (std::size_t k = 0; k < frames; ++k) {
    // Checked again per frame because the points of earlier frames use up bytes that the first
    // check left out of account.
    if (in.Remaining() < kFrameHeaderBytes) {
      Refuse(path, bytes.size(),
             "frame " + std::to_string(k) + " header needs 5 bytes, " + std::to_string(in.Remaining()) + " remain");
      return nullptr;
    }
    in.Skip(1);  // per-frame flag, unused
    const std::int32_t pointCount = in.I32();
    if (pointCount < 0) {
      Refuse(path, bytes.size(), "frame " + std::to_string(k) + " has negative point count " + std::to_string(pointCount));
      return nullptr;
    }
    const std::size_t points = static_cast<std::size_t>(pointCount);
    // The same division for points: 30 bytes left hold 2 points of 12 bytes. Passing it bounds the
    // reserve below and covers the three unchecked F32 reads per point.
    if (points > in.Remaining() / kPointBytes) {
      Refuse(path, bytes.size(),
             "frame " + std::to_string(k) + " declares " + std::to_string(points) + " points (" +
                 std::to_string(points * kPointBytes) + " bytes), " + std::to_string(in.Remaining()) + " remain");
      return nullptr;
    }
    Provider::Frame frame;
    frame.reserve(points);
    for (std::size_t i = 0; i < points; ++i) {
      const float x = in.F32();
      const float y = in.F32();
      const float z = in.F32();
      frame.emplace_back(x, -y, z);
    }
    provider->Add(std::move(frame), static_cast<int>(k));
  }
  return provider;
}

std::shared_ptr<const Provider> AnimationBinaryParser::ParseFile(const std::string& fileName, bool useCache) {
  if (useCache) {
    if (auto it = _cachedBinary.find(fileName); it != _cachedBinary.end()) return it->second;
  }
  std::shared_ptr<const Provider> provider;
  if (auto bytes = ResourceManager::GetBinary(fileName)) {
    provider = Decode(*bytes, fileName);
  } else {
    engine::Log::Error("Frame file \"" + fileName + "\" not found; the moves that name it have no frames");
  }
  // Missing and damaged files both end here, and the empty set is cached like a good one. With
  // useCache false the cache is neither read nor written.
  if (!provider) provider = std::make_shared<Provider>(0);
  if (useCache) _cachedBinary.emplace(fileName, provider);
  return provider;
}

}  // namespace freerun
