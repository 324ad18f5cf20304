#pragma once
// The game's logging front over the engine log, and debug timers and memory probes.
// Main thread only, like the rest of the game's logic.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace freerun {

class DebugUtils {
 public:
  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  // Composite format: "{0}", "{1}" ... name the arguments in order ("{0,8:F2}" takes alignment and format
  // but prints the plain value); "{{" and "}}" are literal braces; an item without argument stays as written.
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    Log(FormatArgs(format, args...));
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    LogError(FormatArgs(format, args...));
  }
  static void LogToConsole(std::string_view text, bool enabled);
  // No dialog is shown: the message is logged, as an error when it is fatal.
  static void Dialog(std::string_view message, bool isClose);

  // UTC wall-clock milliseconds since the Unix epoch (only differences are used).
  static double GetMS();
  static void StartTimer(const std::string& id);
  // Milliseconds since the timer's start; a timer never started counts from 0.
  static double TimerElapsed(const std::string& id);
  // Logs "Time: " + the elapsed milliseconds and returns them; the timer stays recorded.
  static double StopTimer(const std::string& id);
  static double StopTimerWithMessage(std::string_view message, const std::string& id);
  static void StopAndStartTimer(std::string_view message, const std::string& id);
  static void SceneLoadStartTimer();
  static void SceneLoadStopTimer();
  static double SceneLoadTime();

  // The heap in use is recorded by StartMem; StopMem logs its growth since then in MiB. There is no garbage
  // collector to run first.
  static void StartMem();
  static void StopMem(std::string_view message = {});

  static std::string Format(std::string_view format, std::span<const std::string> args);
  // Locale-independent text of a value: shortest round-trip form for floating-point numbers.
  static std::string ToText(double value);
  static std::string ToText(float value);

 private:
  template <class T>
  static std::string ArgText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
      return ToText(value);
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else {
      return std::string(std::string_view(value));
    }
  }

  template <class... Args>
  static std::string FormatArgs(std::string_view format, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{ArgText(args)...};
    return Format(format, texts);
  }
};

}  // namespace freerun
