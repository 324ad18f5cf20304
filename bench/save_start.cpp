// The save's part of a start (UserDataManager::Init: read, decipher, parse, the sections, and the start's own
// writes of the whole file) on saves of many members: members of the document's root that the game does not
// know, track records in "TrackStats", and entries of the older engine's "Data". Reading such a save used to
// take time quadratic in its members; the start is linear in the save's size now.
// Results per machine: save_start.md beside this file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/json/json_utils.h"
#include "shell/save/user_data_manager.h"

namespace {

using namespace freerun;
namespace fs = std::filesystem;
using Json = JsonUtils::Json;

// A scratch data folder for the run of one benchmark.
class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("freerun_bench_save_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Starts the save manager on a save holding `document` (rewritten before every start, outside the timing).
void Start(benchmark::State& state, const Json& document) {
  engine::Log::SetConsoleEnabled(false);
  const Folder folder;
  const std::string text = document.dump();
  for (auto _ : state) {
    state.PauseTiming();
    FileUtils::WriteAllText(folder.Path() / UserDataManager::kFileName, text, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(UserDataManager::Init(UserDataSettings{folder.Path(), {}, nullptr}));
    UserDataManager::Clear();
  }
  state.counters["members"] = static_cast<double>(state.range(0));
  state.counters["bytes"] = static_cast<double>(text.size());
  engine::Log::SetConsoleEnabled(true);
}

// An object of `n` members named `prefix` + i, made by `value`. The names differ, so each goes in at the end.
Json Members(std::int64_t n, const std::string& prefix, const std::function<Json(std::int64_t)>& value) {
  Json object = Json::object();
  for (std::int64_t i = 0; i < n; ++i) {
    object.get_ref<Json::object_t&>().emplace_back(prefix + std::to_string(i), value(i));
  }
  return object;
}

void BM_SaveStartRootMembers(benchmark::State& state) {
  Json document = Members(state.range(0), "Unknown", [](std::int64_t i) { return Json(i); });
  document.get_ref<Json::object_t&>().emplace_back("V", 1);
  Start(state, document);
}

void BM_SaveStartTrackRecords(benchmark::State& state) {
  const Json records = Members(state.range(0), "TRACK_", [](std::int64_t) {
    return Json{{"Points", 10}, {"Stars", 2}, {"TimeSpan", "00:01:05.1230000"}};
  });
  Start(state, Json{{"V", 1}, {"GameStats", {{"TrackStats", records.dump()}}}});
}

void BM_SaveStartOldData(benchmark::State& state) {
  const Json data = Members(state.range(0), "Key", [](std::int64_t) { return Json("value"); });
  Start(state, Json{{"V", 1}, {"OldData", {{"Data", data.dump()}}}});
}

BENCHMARK(BM_SaveStartRootMembers)->RangeMultiplier(2)->Range(5000, 80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStartTrackRecords)->RangeMultiplier(2)->Range(5000, 80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStartOldData)->RangeMultiplier(2)->Range(5000, 80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
