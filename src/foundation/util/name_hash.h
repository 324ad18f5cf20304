#pragma once
// The string hash that links a reaction's trigger name to an area's or trigger's name: equal names give equal
// values on every run and platform (FNV-1a over the bytes). An empty name hashes to 0.

#include <cstdint>
#include <string_view>

namespace freerun {

constexpr int NameHash(std::string_view name) {
  if (name.empty()) return 0;
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace freerun
