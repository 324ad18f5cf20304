#pragma once
// The storage device: where the game keeps its save and caches between runs.

#include <filesystem>

namespace freerun::engine {

class Storage {
 public:
  virtual ~Storage() = default;

  // The application's persistent data folder; it exists. Empty when the platform gave none.
  virtual std::filesystem::path DataFolder() const = 0;
};

}  // namespace freerun::engine
