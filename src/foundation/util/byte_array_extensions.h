#pragma once
// Small operations on byte arrays that the save-file cipher builds its key with.

#include <cstdint>
#include <optional>
#include <vector>

namespace freerun {

using Bytes = std::vector<uint8_t>;

// A missing array is std::nullopt; an empty one is present.
class ByteArrayExtensions {
 public:
  // `input` followed by `addition`. When either is missing, the other one is returned as it is
  // (so both missing gives missing).
  static std::optional<Bytes> Add(const std::optional<Bytes>& input, const std::optional<Bytes>& addition);

  // Byte-wise exclusive or over the shorter length. When either is missing, the other one is
  // returned as it is.
  static std::optional<Bytes> Xor(const std::optional<Bytes>& input, const std::optional<Bytes>& addition);
};

}  // namespace freerun
