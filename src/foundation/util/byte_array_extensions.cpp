/*
 * Joins or combines two byte arrays, each of which may be missing. A missing operand acts as
 * neutral, so the other passes through unchanged.
 */
#include "foundation/util/byte_array_extensions.h"

#include <algorithm>

namespace freerun {

std::optional<Bytes> ByteArrayExtensions::Add(const std::optional<Bytes>& input,
                                              const std::optional<Bytes>& addition) {
  if (!input || !addition) return input ? input : addition;
  Bytes result;
  result.reserve(input->size() + addition->size());
  result.insert(result.end(), input->begin(), input->end());
  result.insert(result.end(), addition->begin(), addition->end());
  return result;
}

std::optional<Bytes> ByteArrayExtensions::Xor(const std::optional<Bytes>& input,
                                              const std::optional<Bytes>& addition) {
  if (!input) return addition;
  if (!addition) return input;
  // The longer array's tail is dropped: 3 bytes against 5 give 3. A present but empty array
  // therefore gives an empty result, unlike a missing one.
  Bytes result(std::min(input->size(), addition->size()));
  for (size_t i = 0; i < result.size(); ++i) result[i] = (*input)[i] ^ (*addition)[i];
  return result;
}

}  // namespace freerun
