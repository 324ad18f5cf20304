#pragma once
// Counts the errors logged while it lives, for the games' closing summary.

#include <atomic>

#include "engine/log.h"

namespace freerun {

class ErrorCount {
 public:
  ErrorCount()
      : sink_(engine::Log::AddSink([this](const engine::LogRecord& record) {
          if (record.level >= engine::LogLevel::Error) ++count_;
        })) {}
  ~ErrorCount() { engine::Log::RemoveSink(sink_); }
  ErrorCount(const ErrorCount&) = delete;
  ErrorCount& operator=(const ErrorCount&) = delete;
  int Count() const { return count_; }

 private:
  std::atomic<int> count_ = 0;
  int sink_;
};

}  // namespace freerun
