/*
 * Counts what a level's scripts log against kLogBytes and, at the first line that does not fit,
 * logs one warning and drops the rest until Renew.
 */
#include "triggers/script_log.h"

#include "triggers/quoted_text.h"
#include "triggers/trigger_limits.h"

namespace freerun {

void ScriptLog::Write(engine::LogLevel level, std::string_view text) {
  if (!open_) return;
  constexpr auto kBytes = static_cast<std::size_t>(trigger_limits::kLogBytes);
  const std::size_t line = text.size() + 1;
  // A line costs its length plus one. Accepted lines keep written_ within kBytes, so the
  // difference cannot go below zero.
  if (line <= kBytes - written_) {
    written_ += line;
    engine::Log::Write(level, text);
    return;
  }
  open_ = false;
  engine::Log::Warning("The trigger scripts of the level " + Quoted(levelFile_) + " would log more than " +
                       std::to_string(kBytes) + " bytes in this run; the rest of their lines in this run are not "
                       "logged");
}

void ScriptLog::Renew() {
  written_ = 0;
  open_ = true;
}

void ScriptLog::Write(ScriptLog* log, engine::LogLevel level, std::string_view text) {
  if (log) {
    log->Write(level, text);
  } else {
    engine::Log::Write(level, text);
  }
}

}  // namespace freerun
