/*
 * Turns a run file into simulator options plus an expectation, plays it and compares the report
 * with what was expected. The readers throw a RunFault at the first problem; Parse catches it and
 * puts the file's name in front, so callers see only an empty optional and a message. One table of
 * bounds serves both the reading of the expectation and the check of the report. Playing a folder
 * adds a naming rule and collects the failures instead of stopping at the first.
 */
#include "level/play/recorded_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace freerun {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 6> kResults = {"win", "death", "loss", "arrest", "murder", "none"};

// Each lower bound of an expectation: its member in the file and the report's count it bounds.
struct Bound {
  std::string_view member;
  const char* counted;
  // A pointer to member, so one table row tells the reader which field to fill and the check which
  // field to compare. A new bound needs a row here and its field in RunExpectation.
  int RunExpectation::*atLeast;
};
constexpr Bound kBounds[] = {{"coinsAtLeast", "coins", &RunExpectation::coinsAtLeast},
                             {"bonusesAtLeast", "bonuses", &RunExpectation::bonusesAtLeast},
                             {"tricksAtLeast", "tricks", &RunExpectation::tricksAtLeast}};

// A fault of the run text, caught at the entry point that names the file.
struct RunFault {
  std::string text;
};

// Not derived from std::exception, so it must be called only beneath Parse, the one place that
// catches it.
[[noreturn]] void Fail(std::string text) { throw RunFault{std::move(text)}; }

std::uint64_t WholeNumber(const Json& value, std::string_view member, std::uint64_t max) {
  // The parser stores a non-negative integer as unsigned, so -1, 2.5 and 3.0 are all refused here.
  // The comparison is made in 64 bits, before callers narrow the value: a seed of 4294967296 is an
  // error and does not wrap to 0.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
    Fail("\"" + std::string(member) + "\" must be a whole number from 0 to " + std::to_string(max) + ", not " +
         value.dump());
  }
  return value.get<std::uint64_t>();
}

// The reference points into the JSON value and is good only while the parsed document lives;
// callers copy what they keep.
const std::string& Text(const Json& value, std::string_view member) {
  if (!value.is_string()) Fail("\"" + std::string(member) + "\" must be a text, not " + value.dump());
  return value.get_ref<const std::string&>();
}

RunExpectation ReadExpectation(const Json& expect) {
  if (!expect.is_object()) Fail("\"expect\" must be an object, not " + expect.dump());
  RunExpectation result;
  bool hasResult = false;
  for (const auto& [member, value] : expect.items()) {
    if (member == "result") {
      result.result = Text(value, "expect.result");
      bool known = false;
      for (std::string_view name : kResults) known = known || name == result.result;
      if (!known) Fail("\"expect.result\" must be win, death, loss, arrest, murder or none, not " + value.dump());
      hasResult = true;
      continue;
    }
    const Bound* bound = nullptr;
    for (const Bound& b : kBounds) {
      if (b.member == member) bound = &b;
    }
    if (!bound) Fail("unknown member \"expect." + member + "\"");
    // `bound->atLeast` binds first and yields the member to write: "coinsAtLeast": 3 sets
    // result.coinsAtLeast to 3. The int maximum as limit keeps the cast from overflowing.
    result.*bound->atLeast =
        static_cast<int>(WholeNumber(value, "expect." + member, std::numeric_limits<int>::max()));
  }
  if (!hasResult) Fail("\"expect.result\" is required");
  return result;
}

RecordedRun ReadRun(std::string_view text, const std::filesystem::path& content) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // a syntax error, or a number out of range
    Fail(std::string("not JSON: ") + e.what());
  }
  if (!root.is_object()) Fail("a run is a JSON object, not " + std::string(root.type_name()));
  RecordedRun run;
  run.options.content = content;
  bool hasSteps = false;
  bool hasExpect = false;
  constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  // Members may come in any order, so what is required can be judged only after the whole object
  // has been walked.
  for (const auto& [member, value] : root.items()) {
    if (member == "level") {
      run.options.level = Text(value, member);
      if (run.options.level.empty()) Fail("\"level\" names no file");
    } else if (member == "mode") {
      const std::string& mode = Text(value, member);
      if (mode != "classic" && mode != "hunter") Fail("\"mode\" must be classic or hunter, not " + value.dump());
      run.options.hunterMode = mode == "hunter";
    } else if (member == "seed") {
      run.options.seed = static_cast<std::uint32_t>(WholeNumber(value, member, kMaxCount));
    } else if (member == "steps") {
      run.options.steps = static_cast<std::uint32_t>(WholeNumber(value, member, SimulationOptions::kMaxSteps));
      // WholeNumber lets 0 through, so the lower limit needs its own test.
      if (run.options.steps == 0) Fail("\"steps\" must be at least 1");
      hasSteps = true;
    } else if (member == "keys") {
      std::string error;
      std::optional<std::vector<SimulationKey>> keys = ParseSimulationKeys(Text(value, member), error);
      if (!keys) Fail("\"keys\": " + error);
      run.options.keys = std::move(*keys);
    } else if (member == "expect") {
      run.expect = ReadExpectation(value);
      hasExpect = true;
    } else {
      Fail("unknown member \"" + member + "\"");
    }
  }
  // An empty name was already refused in the loop, so an empty level here means the member was
  // absent; no separate flag is needed.
  if (run.options.level.empty()) Fail("\"level\" is required");
  if (!hasSteps) Fail("\"steps\" is required");
  if (!hasExpect) Fail("\"expect\" is required");
  return run;
}

// A missing or non-integer count is taken as 0, which meets only a bound of 0.
int ReportCount(const nlohmann::ordered_json& report, const char* member) {
  const auto it = report.find(member);
  return it != report.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

std::optional<RecordedRun> RecordedRun::Parse(std::string_view json, std::string_view name,
                                              const std::filesystem::path& content, std::string& error) {
  try {
    return ReadRun(json, content);
  } catch (const RunFault& fault) {
    error = std::string(name) + ": " + fault.text;
    return std::nullopt;
  }
}

std::optional<RecordedRun> RecordedRun::Read(const std::filesystem::path& file, const std::filesystem::path& content,
                                             std::string& error) {
  // Binary mode hands the parser the file's bytes without line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), content, error);
}

std::string CheckRunReport(const RunExpectation& expect, const nlohmann::ordered_json& report) {
  std::string failures;
  auto add = [&failures](const std::string& failure) {
    if (!failures.empty()) failures += "; ";
    failures += failure;
  };
  const auto result = report.find("result");
  // A report without a textual result gives an empty word, which differs from every result a run
  // file may state, so such a run fails.
  const std::string ended = result != report.end() && result->is_string() ? result->get<std::string>() : "";
  if (ended != expect.result) add("ended " + ended + " instead of " + expect.result);
  for (const Bound& bound : kBounds) {
    const int got = ReportCount(report, bound.counted);
    const int atLeast = expect.*bound.atLeast;
    // Two coins against a bound of 3 add "2 coins instead of at least 3"; the loop goes on, so
    // every missed bound is listed.
    if (got < atLeast) add(std::to_string(got) + " " + bound.counted + " instead of at least " + std::to_string(atLeast));
  }
  return failures;
}

std::string PlayRecordedRun(const std::filesystem::path& file, const std::filesystem::path& content,
                            LevelScriptingFactory* scripting) {
  std::string error;
  const std::optional<RecordedRun> run = RecordedRun::Read(file, content, error);
  // Read's message already names the file, whereas the simulator's error below gets the name put
  // in front.
  if (!run) return error;
  const std::optional<nlohmann::ordered_json> report = RunSimulation(run->options, error, {}, scripting);
  if (!report) return file.string() + ": " + error;
  const std::string failures = CheckRunReport(run->expect, *report);
  return failures.empty() ? std::string() : file.string() + ": " + failures + " (" + report->dump() + ")";
}

RunFolderResult PlayRecordedRuns(const std::filesystem::path& folder, const std::filesystem::path& content,
                                 LevelScriptingFactory* scripting) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields an empty range and no exception; the
  // result then has 0 runs and no failures.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the order of play and of the failures
  // repeatable.
  std::sort(files.begin(), files.end());
  RunFolderResult result;
  for (const fs::path& file : files) {
    ++result.runs;
    std::string error;
    // Read here only to learn the level and mode the name must match; PlayRecordedRun reads the
    // file again for itself.
    const std::optional<RecordedRun> run = RecordedRun::Read(file, content, error);
    if (!run) {
      result.failures.push_back(error);
      continue;
    }
    const std::string stem = fs::path(run->options.level).stem().string();
    const std::string mode = run->options.hunterMode ? "hunter" : "classic";
    // DOWNTOWN_STORY_01.xml in classic mode asks for a name starting with
    // "DOWNTOWN_STORY_01.classic.". A misnamed file counts as a run and as a failure, but is not
    // played.
    if (!file.filename().string().starts_with(stem + "." + mode + ".")) {
      result.failures.push_back(file.string() + ": not named " + stem + "." + mode + ".<what>.json");
      continue;
    }
    if (std::string failure = PlayRecordedRun(file, content, scripting); !failure.empty()) {
      result.failures.push_back(failure);
    }
  }
  return result;
}

}  // namespace freerun
