#pragma once
// A record of a local service stand-in: one JSON object per line, appended from any thread and flushed
// line by line, so the file holds every call made up to a crash.

#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/json/json_utils.h"

namespace freerun {

class JsonLinesFile {
 public:
  // An empty path records nothing (no data folder).
  explicit JsonLinesFile(std::filesystem::path path);

  void Append(const JsonUtils::Json& record);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::ofstream out_;
  bool failed_ = false;  // the failure to open is logged once
};

}  // namespace freerun
