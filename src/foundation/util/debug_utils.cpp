/*
 * Writes messages to the engine log, fills in composite format strings, and measures elapsed time
 * and heap growth. Timer starts, the last scene load time and the heap baseline live in one shared
 * state, so a start call must come before its matching stop for the result to mean anything.
 * Numbers in the timer and memory lines pass through ToText, which does not depend on the locale.
 */
#include "foundation/util/debug_utils.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <map>

#include <malloc.h>
#include <unistd.h>

#include "engine/log.h"

namespace freerun {
namespace {

struct DebugState {
  std::map<std::string, double, std::less<>> timeStart;
  double sceneLoadTime = 0;
  std::int64_t memory = 0;
};

DebugState& State() {
  static DebugState state;
  return state;
}

// Shares the map with callers' timers, so a timer started under this id would overwrite the scene
// load's start.
const char* const kSceneLoadTimer = "SceneLoadTime";

// Bytes of heap in use; the resident size where the allocator cannot tell.
std::int64_t HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // Large blocks that the allocator maps separately are not in uordblks, so hblkhd is added.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
#endif
}

template <class T>
std::string ShortestText(T value) {
  // The shortest round-trip form of a float or double needs far fewer than 64 characters.
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

}  // namespace

void DebugUtils::Log(std::string_view text) { engine::Log::Info(text); }

void DebugUtils::LogError(std::string_view text) { engine::Log::Error(text); }

void DebugUtils::LogToConsole(std::string_view text, bool enabled) {
  if (enabled) Log(text);
}

void DebugUtils::Dialog(std::string_view message, bool isClose) {
  if (isClose) {
    LogError("DIALOG(FATAL): " + std::string(message));
  } else {
    Log("DIALOG: " + std::string(message));
  }
}

std::string DebugUtils::Format(std::string_view format, std::span<const std::string> args) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before items, so "{{{0}}}" with argument 7 gives "{", then "7",
    // then "}": {7}.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const std::string_view index = item.substr(0, item.find_first_of(",:"));
        std::size_t n = 0;
        auto [ptr, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
        // The whole index must be a number with a matching argument. Otherwise, as with "{x}" or
        // "{}", only the brace is copied below and scanning goes on with the next character.
        if (!index.empty() && ec == std::errc() && ptr == index.data() + index.size() && n < args.size()) {
          out += args[n];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::string DebugUtils::ToText(double value) { return ShortestText(value); }

// Kept apart from the double overload because widening first would print 0.1f as
// 0.10000000149011612.
std::string DebugUtils::ToText(float value) { return ShortestText(value); }

double DebugUtils::GetMS() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void DebugUtils::StartTimer(const std::string& id) { State().timeStart[id] = GetMS(); }

double DebugUtils::TimerElapsed(const std::string& id) {
  const auto& starts = State().timeStart;
  auto it = starts.find(id);
  return GetMS() - (it == starts.end() ? 0.0 : it->second);
}

// The start is not erased, so a second stop measures from the same start.
double DebugUtils::StopTimer(const std::string& id) {
  const double elapsed = TimerElapsed(id);
  Log("Time: " + ToText(elapsed));
  return elapsed;
}

double DebugUtils::StopTimerWithMessage(std::string_view message, const std::string& id) {
  const double elapsed = TimerElapsed(id);
  Log("Time(" + std::string(message) + "): " + ToText(elapsed));
  return elapsed;
}

void DebugUtils::StopAndStartTimer(std::string_view message, const std::string& id) {
  StopTimerWithMessage(message, id);
  // Restarted after logging, so the time spent writing the line is not counted in the next lap.
  StartTimer(id);
}

void DebugUtils::SceneLoadStartTimer() { StartTimer(kSceneLoadTimer); }

void DebugUtils::SceneLoadStopTimer() { State().sceneLoadTime = TimerElapsed(kSceneLoadTimer); }

double DebugUtils::SceneLoadTime() { return State().sceneLoadTime; }

void DebugUtils::StartMem() { State().memory = HeapInUse(); }

void DebugUtils::StopMem(std::string_view message) {
  // Negative when the heap shrank; without an earlier StartMem the baseline is 0 and the whole
  // heap is reported. Growth of 3145728 bytes logs "Mem :3".
  const float growth = static_cast<float>(static_cast<double>(HeapInUse() - State().memory) / (1024.0 * 1024.0));
  const std::string label = message.empty() ? " :" : "(" + std::string(message) + ") :";
  Log("Mem" + label + ToText(growth));
}

}  // namespace freerun
