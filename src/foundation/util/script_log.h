#pragma once
// The lines one level logs, its trigger scripts' and its build's, within one budget from the level's load
// until another level loads (content_limits::kLogBytes): reloads and retries share it, so a level that
// logs and ends at once, retried again and again, logs no more than one that plays on. The line that would
// pass it is not logged; one line says instead that the rest are not, and none follows. So no level,
// whatever it repeats, fills the log; the levels we ship log nothing.
//
// Lines of content read outside a level (the content check, tests of a lone script) have no budget and go
// straight to the engine log.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace freerun {

class ScriptLog {
 public:
  // `levelFile` names the level in the line that closes the log.
  explicit ScriptLog(std::string levelFile = {}) : levelFile_(std::move(levelFile)) {}

  void Write(engine::LogLevel level, std::string_view text);
  void Error(std::string_view text) { Write(engine::LogLevel::Error, text); }
  void Warning(std::string_view text) { Write(engine::LogLevel::Warning, text); }

  // More lines would be logged (callers may skip making a line that would not be).
  bool Open() const { return open_; }

  // Through `log`'s budget, or straight to the engine log when there is no budget.
  static void Write(ScriptLog* log, engine::LogLevel level, std::string_view text);
  static bool Open(const ScriptLog* log) { return !log || log->Open(); }

 private:
  std::string levelFile_;
  // The bytes logged so far, each line with its end.
  std::size_t written_ = 0;
  bool open_ = true;
};

}  // namespace freerun
