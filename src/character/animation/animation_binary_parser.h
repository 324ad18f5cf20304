#pragma once
// Reads binary frame files and keeps each decoded file once per load of the moves.
//
// Layout, little-endian, no header: int32 frame count N, then N records of (uint8 flag, int32 point count M,
// M × float32 x, y, z). y is stored up; the reader negates it for the level's y-down axes. Bytes after the last
// frame are ignored. A damaged file (too short for its counts, or a negative count) is refused as a whole with
// one logged error naming its path and the sizes involved; counts are checked against the bytes left before
// anything is allocated.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "character/animation/provider.h"

namespace freerun {

class AnimationBinaryParser {
 public:
  using CachedMap = std::map<std::string, std::shared_ptr<const Provider>, std::less<>>;

  // Decodes the bytes of one frame file; nothing (and one error naming `path`) when they are damaged.
  static std::shared_ptr<const Provider> Decode(std::span<const std::uint8_t> bytes, std::string_view path);

  // The frames of the resource `fileName`. With `useCache` a path already read returns the same set, and a new
  // one is remembered. A missing or damaged file gives an empty set (remembered too, so it is reported once).
  std::shared_ptr<const Provider> ParseFile(const std::string& fileName, bool useCache);

  void ClearCachedBinary() { _cachedBinary.clear(); }
  const CachedMap& CachedBinary() const { return _cachedBinary; }

 private:
  CachedMap _cachedBinary;
};

}  // namespace freerun
