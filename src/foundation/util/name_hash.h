#pragma once
// The string hash that links a reaction's trigger name to an area's or trigger's name: equal names give equal
// values on every run and platform (FNV-1a over the bytes). An empty name hashes to 0.

#include <cstdint>
#include <string_view>

namespace freerun {

// The hash's state before any byte.
inline constexpr std::uint32_t kNameHashStart = 2166136261u;

// The state after `bytes` more, so a text's hash can be carried on as the text grows:
// NameHashMore(NameHashMore(kNameHashStart, a), b) is the state of a + b.
constexpr std::uint32_t NameHashMore(std::uint32_t state, std::string_view bytes) {
  for (char c : bytes) {
    state ^= static_cast<std::uint8_t>(c);
    state *= 16777619u;
  }
  return state;
}

// The hash of a text from its state: 0 for the empty text.
constexpr int NameHashOf(std::uint32_t state, bool empty) { return empty ? 0 : static_cast<int>(state); }

constexpr int NameHash(std::string_view name) { return NameHashOf(NameHashMore(kNameHashStart, name), name.empty()); }

}  // namespace freerun
