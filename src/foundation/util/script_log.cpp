/*
 * Passes log lines on to the engine log while they fit a byte budget. The first line that does not
 * fit closes the log for good and is replaced by one warning, written directly and not counted.
 */
#include "foundation/util/script_log.h"

#include "foundation/content_limits.h"
#include "foundation/util/quoted_text.h"

namespace freerun {

void ScriptLog::Write(engine::LogLevel level, std::string_view text) {
  if (!open_) return;
  constexpr auto kBytes = static_cast<std::size_t>(content_limits::kLogBytes);
  const std::size_t line = text.size() + 1;
  // written_ never exceeds kBytes, so the subtraction cannot wrap; adding to written_ first could
  // lose that.
  if (line <= kBytes - written_) {
    written_ += line;
    engine::Log::Write(level, text);
    return;
  }
  open_ = false;
  engine::Log::Warning("The level " + Quoted(levelFile_) + " would log more than " + std::to_string(kBytes) +
                       " bytes from its build and its trigger scripts; the rest of their lines are not logged "
                       "until another level loads");
}

void ScriptLog::Write(ScriptLog* log, engine::LogLevel level, std::string_view text) {
  if (log) {
    log->Write(level, text);
  } else {
    engine::Log::Write(level, text);
  }
}

}  // namespace freerun
