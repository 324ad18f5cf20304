#pragma once
// The engine log: every layer writes here; tests capture what was written.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace freerun::engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// A process-wide log with pluggable sinks. Thread-safe; sinks are called under the log's lock,
// so a sink must not write to the log itself.
class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

  // Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // The console sink (stderr) is on by default; tools that print JSON on stdout keep it,
  // tests that capture may silence it.
  static void SetConsoleEnabled(bool enabled);
  // Lowest level the console shows (Info by default).
  static void SetConsoleLevel(LogLevel level);
};

// Holds back the console's lines while it lives; every sink still gets each record as it comes. Release says the
// held lines as they would have been said (to an enclosing hold, if any); a hold that ends unreleased forgets
// them. For work whose failure is told in one line of its own and whose success keeps its lines. Holds nest
// (an inner one ends first).
class ConsoleHold {
 public:
  ConsoleHold();
  ~ConsoleHold();
  ConsoleHold(const ConsoleHold&) = delete;
  ConsoleHold& operator=(const ConsoleHold&) = delete;

  void Release();

 private:
  bool holding_ = true;
};

// Captures every record written while it lives. Used by tests to assert on what was logged.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  // Number of records at `level` (any level when empty) whose text contains `needle`.
  int Count(LogLevel level, std::string_view needle = {}) const;
  int CountAny(std::string_view needle) const;
  bool Contains(std::string_view needle) const { return CountAny(needle) > 0; }
  int Errors() const { return Count(LogLevel::Error) + Count(LogLevel::Exception); }
  int Warnings() const { return Count(LogLevel::Warning); }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
  int sinkId_ = -1;
  bool restoreConsole_ = false;
};

}  // namespace freerun::engine
