#pragma once
// A data folder for tests: either one the test names, or a fresh temporary folder that is removed
// again with the device.

#include <filesystem>

#include "engine/devices/storage.h"

namespace freerun::engine {

class HeadlessStorage final : public Storage {
 public:
  // A fresh, empty temporary folder, owned by this device.
  HeadlessStorage();
  // The given folder, made when missing; left in place afterwards.
  explicit HeadlessStorage(std::filesystem::path folder);
  ~HeadlessStorage() override;
  HeadlessStorage(const HeadlessStorage&) = delete;
  HeadlessStorage& operator=(const HeadlessStorage&) = delete;

  std::filesystem::path DataFolder() const override { return folder_; }

 private:
  std::filesystem::path folder_;
  bool ownsFolder_ = false;
};

}  // namespace freerun::engine
