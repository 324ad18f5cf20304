#pragma once
// The storage device: where the game keeps its save and caches between runs.

#include <filesystem>
#include <string>

namespace freerun::engine {

class Storage {
 public:
  virtual ~Storage() = default;

  // The application's persistent data folder; it exists. Empty when the platform gave none.
  virtual std::filesystem::path DataFolder() const = 0;
  // Why the platform gave no folder, as it said it (naming the folder it could not make); empty when it gave
  // one or did not say.
  virtual std::string WhyNoFolder() const { return {}; }
};

}  // namespace freerun::engine
