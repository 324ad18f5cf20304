#include "shell/analytics/json_lines_file.h"

#include "engine/log.h"

namespace freerun {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

void JsonLinesFile::Append(const JsonUtils::Json& record) {
  if (path_.empty()) return;
  std::lock_guard lock(mutex_);
  if (failed_) return;
  if (!out_.is_open()) {
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) {
      failed_ = true;
      engine::Log::Error("Cannot open the service record \"" + path_.string() + "\"; its calls are not recorded");
      return;
    }
  }
  // Text that is no UTF-8 (a path from an older save) is written with replacement characters: one bad call
  // must not lose the record of the calls after it.
  out_ << record.dump(-1, ' ', false, JsonUtils::Json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace freerun
