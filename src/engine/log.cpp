/*
 * Log calls funnel into Write, which builds one record, prints it if the console settings allow,
 * then passes it to each sink in id order. This state sits in one LogState behind one mutex.
 * ConsoleHold stacks buffers that take console lines in place of stderr, and LogCapture registers
 * a sink that stores records under its own mutex.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace freerun::engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
  // The lines each live ConsoleHold keeps back, innermost last.
  std::vector<std::vector<std::string>> held;
};

LogState& State() {
  // Built on first use, so code running during static initialisation can already log.
  static LogState state;
  return state;
}

// A console line: said now, or kept by the innermost hold (the state's mutex is held).
void ToConsole(LogState& s, std::string line) {
  if (s.held.empty()) {
    std::fputs(line.c_str(), stderr);
  } else {
    s.held.back().push_back(std::move(line));
  }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogRecord record{level, std::string(text)};
  // Relies on LogLevel being declared in rising severity: at Warning, Info is dropped and Error
  // passes. Sinks are not filtered.
  if (s.consoleEnabled && level >= s.consoleLevel) {
    ToConsole(s, std::string("[") + LogLevelName(level) + "] " + record.text + "\n");
  }
  for (auto& [id, sink] : s.sinks) sink(record);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

ConsoleHold::ConsoleHold() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.held.emplace_back();
}

ConsoleHold::~ConsoleHold() {
  // After Release this hold's buffer is already gone; another pop would take an enclosing hold's.
  if (!holding_) return;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.held.pop_back();
}

void ConsoleHold::Release() {
  if (!holding_) return;
  holding_ = false;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> lines = std::move(s.held.back());
  // Popped before the replay, so ToConsole passes the lines to the enclosing hold or stderr and
  // not back into this buffer.
  s.held.pop_back();
  for (std::string& line : lines) ToConsole(s, std::move(line));
}

LogCapture::LogCapture(bool silenceConsole) {
  if (silenceConsole) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A nested capture sees false here, so its end does not switch the console back on early.
    restoreConsole_ = s.consoleEnabled;
    s.consoleEnabled = false;
  }
  sinkId_ = Log::AddSink([this](const LogRecord& r) {
    // Runs with the log's mutex held, so the lock order is log first, then mutex_; never call Log
    // while holding mutex_.
    std::lock_guard lock(mutex_);
    records_.push_back(r);
  });
}

LogCapture::~LogCapture() {
  // The sink points at this object, so it must go before the members do; RemoveSink also waits for
  // a Write in progress.
  Log::RemoveSink(sinkId_);
  if (restoreConsole_) Log::SetConsoleEnabled(true);
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : records_) {
    // An empty needle is found in any text, so the default counts every record at this level.
    if (r.level == level && r.text.find(needle) != std::string::npos) ++n;
  }
  return n;
}

int LogCapture::CountAny(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : records_) {
    if (r.text.find(needle) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace freerun::engine
